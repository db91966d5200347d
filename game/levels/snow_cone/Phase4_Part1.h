#pragma once

#include "levels/LevelPlaceholder.h"

// The first scene of level 2 (snow cone), for now an empty screen with the level button.
class Phase4_Part1 : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(Phase4_Part1)

    bool init() override;

protected:
    Phase4_Part1() = default;
};
