#pragma once

#include "levels/LevelPlaceholder.h"

// The first scene of level 4 (milkshake), for now an empty screen with the level button.
class Phase3_Part1 : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(Phase3_Part1)

    bool init() override;

protected:
    Phase3_Part1() = default;
};
