#pragma once

#include "levels/LevelPlaceholder.h"

// The first scene of level 9 (can toss), for now an empty screen with the level button.
class Phase2_Can_Shooting_InsideView : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(Phase2_Can_Shooting_InsideView)

    bool init() override;

protected:
    Phase2_Can_Shooting_InsideView() = default;
};
