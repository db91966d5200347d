#include "games/target/phase6_hitview.h"

bool phase6_hitview::init() { return LevelPlaceholder::init(); }
