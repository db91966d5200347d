#pragma once

#include "levels/LevelPlaceholder.h"

// The gift box that ends a cooking level taken as a gift; for now an empty screen with the
// level button.
class BoxView : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(BoxView)

    bool init() override;

protected:
    BoxView() = default;
};
