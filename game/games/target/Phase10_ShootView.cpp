#include "games/target/Phase10_ShootView.h"

bool Phase10_ShootView::init() { return LevelPlaceholder::init(); }
