#include "levels/popcorn_cupcake/CupCakeView.h"

bool CupCakeView::init() { return LevelPlaceholder::init(); }
