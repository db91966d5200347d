/*
 * Leaves the whole build to LevelPlaceholder and passes its result on.
 */
#include "games/target/phase_9.h"

bool phase_9::init() {
    return LevelPlaceholder::init();
}
