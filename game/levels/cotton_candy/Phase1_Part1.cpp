#include "levels/cotton_candy/Phase1_Part1.h"

bool Phase1_Part1::init() { return LevelPlaceholder::init(); }
