#pragma once

#include "levels/LevelPlaceholder.h"

// The first scene of level 7 (blow balloons), for now an empty screen with the level button.
class phase_2 : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(phase_2)

    bool init() override;

protected:
    phase_2() = default;
};
