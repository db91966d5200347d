#pragma once

#include "levels/LevelPlaceholder.h"

// The first scene of level 6 (cupcakes), for now an empty screen with the level button.
class CupCakeView : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(CupCakeView)

    bool init() override;

protected:
    CupCakeView() = default;
};
