#include "games/party/phase_2.h"

bool phase_2::init() { return LevelPlaceholder::init(); }
