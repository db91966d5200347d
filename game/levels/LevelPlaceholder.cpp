#include "levels/LevelPlaceholder.h"

bool LevelPlaceholder::init() {
    if (!BaseScreen::init()) return false;
    hidePromotion();
    addKeyListener();
    addTouchListener();
    addLevelButton();
    // Without a background only the layer takes the fit; it brings the button on screen.
    applyTallScreenFit(nullptr);
    return true;
}
