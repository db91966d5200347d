#include "levels/snow_cone/Phase4_Part2.h"

bool Phase4_Part2::init() {
    return LevelPlaceholder::init();
}
