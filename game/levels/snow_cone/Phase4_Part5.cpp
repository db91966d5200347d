#include "levels/snow_cone/Phase4_Part5.h"

bool Phase4_Part5::init() {
    return LevelPlaceholder::init();
}
