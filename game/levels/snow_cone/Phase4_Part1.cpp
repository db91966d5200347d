#include "levels/snow_cone/Phase4_Part1.h"

bool Phase4_Part1::init() { return LevelPlaceholder::init(); }
