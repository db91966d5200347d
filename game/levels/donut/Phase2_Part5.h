#pragma once

#include "levels/LevelPlaceholder.h"

// The frosting scene of the donut level, for now an empty screen with the level button.
class Phase2_Part5 : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(Phase2_Part5)

protected:
    Phase2_Part5() = default;
};
