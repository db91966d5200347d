#include "levels/milkshake/Phase3_Part1.h"

bool Phase3_Part1::init() { return LevelPlaceholder::init(); }
