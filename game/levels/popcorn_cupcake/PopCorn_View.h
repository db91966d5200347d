#pragma once

#include "levels/LevelPlaceholder.h"

// The first scene of level 5 (popcorn), for now an empty screen with the level button.
class PopCorn_View : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(PopCorn_View)

    bool init() override;

protected:
    PopCorn_View() = default;
};
