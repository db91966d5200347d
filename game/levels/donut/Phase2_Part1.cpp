#include "levels/donut/Phase2_Part1.h"

bool Phase2_Part1::init() { return LevelPlaceholder::init(); }
