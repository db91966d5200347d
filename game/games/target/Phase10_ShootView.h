#pragma once

#include "levels/LevelPlaceholder.h"

// The first scene of level 11 (skeet shooting), for now an empty screen with the level button.
class Phase10_ShootView : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(Phase10_ShootView)

    bool init() override;

protected:
    Phase10_ShootView() = default;
};
