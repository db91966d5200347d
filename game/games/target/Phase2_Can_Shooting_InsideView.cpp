/*
 * Passes start-up straight to LevelPlaceholder::init and returns its result unchanged.
 */
#include "games/target/Phase2_Can_Shooting_InsideView.h"

bool Phase2_Can_Shooting_InsideView::init() {
    return LevelPlaceholder::init();
}
