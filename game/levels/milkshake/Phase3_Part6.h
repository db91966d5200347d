#pragma once

#include "levels/LevelPlaceholder.h"

// The serving scene of the milkshake level, for now an empty screen with the level button.
class Phase3_Part6 : public LevelPlaceholder {
  public:
    BASESCREEN_FACTORY(Phase3_Part6)

    // The placeholder, with the accelerometer off as every milkshake scene leaves it.
    bool init() override;

  protected:
    Phase3_Part6() = default;
};
