#pragma once

#include "levels/LevelPlaceholder.h"

// The first scene of level 8 (duck counting), for now an empty screen with the level button.
class Boat_collectView_inside : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(Boat_collectView_inside)

    bool init() override;

protected:
    Boat_collectView_inside() = default;
};
