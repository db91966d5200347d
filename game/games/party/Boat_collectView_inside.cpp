#include "games/party/Boat_collectView_inside.h"

bool Boat_collectView_inside::init() { return LevelPlaceholder::init(); }
