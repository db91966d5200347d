#include "levels/gift_box/BoxView.h"

bool BoxView::init() { return LevelPlaceholder::init(); }
