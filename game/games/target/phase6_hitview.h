#pragma once

#include "levels/LevelPlaceholder.h"

// The first scene of level 10 (darts), for now an empty screen with the level button.
class phase6_hitview : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(phase6_hitview)

    bool init() override;

protected:
    phase6_hitview() = default;
};
