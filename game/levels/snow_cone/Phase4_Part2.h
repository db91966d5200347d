#pragma once

#include "levels/LevelPlaceholder.h"

// The second scene of level 2 (snow cone: cone choice and filling), for now an empty
// screen with the level button.
class Phase4_Part2 : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(Phase4_Part2)

    bool init() override;

protected:
    Phase4_Part2() = default;
};
