#pragma once

#include "levels/LevelPlaceholder.h"

// The fifth scene of level 2 (snow cone: decorating, photo, eating and gift), for now an
// empty screen with the level button.
class Phase4_Part5 : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(Phase4_Part5)

    bool init() override;

protected:
    Phase4_Part5() = default;
};
