#pragma once

#include "shell/BaseScreen.h"

// The stand-in for a level's first scene until the level itself is built: an empty screen
// whose only item is the level button (interstitial, then back to the level select). The
// level classes derive from it and keep their own names and factories.
class LevelPlaceholder : public BaseScreen {
public:
    // Promotion off, a keyboard listener that does nothing, the touch listener, the level
    // button and the tall-screen fit. Nothing is reported to analytics and nothing plays.
    bool init() override;

protected:
    LevelPlaceholder() = default;
};
