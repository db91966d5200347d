#pragma once

#include "levels/LevelPlaceholder.h"

// The first scene of level 3 (cotton candy), for now an empty screen with the level button.
class Phase1_Part1 : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(Phase1_Part1)

    bool init() override;

protected:
    Phase1_Part1() = default;
};
