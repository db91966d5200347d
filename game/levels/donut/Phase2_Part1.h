#pragma once

#include "levels/LevelPlaceholder.h"

// The first scene of level 1 (donuts), for now an empty screen with the level button.
class Phase2_Part1 : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(Phase2_Part1)

    bool init() override;

protected:
    Phase2_Part1() = default;
};
