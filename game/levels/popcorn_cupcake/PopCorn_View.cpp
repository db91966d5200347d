/*
 * Hands init straight to LevelPlaceholder::init and returns its result unchanged.
 */
#include "levels/popcorn_cupcake/PopCorn_View.h"

bool PopCorn_View::init() {
    return LevelPlaceholder::init();
}
