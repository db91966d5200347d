#pragma once

#include "levels/LevelPlaceholder.h"

// The first scene of level 12 (hammer the mouse), for now an empty screen with the level button.
class phase_9 : public LevelPlaceholder {
public:
    BASESCREEN_FACTORY(phase_9)

    bool init() override;

protected:
    phase_9() = default;
};
