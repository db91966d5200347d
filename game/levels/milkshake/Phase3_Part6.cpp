#include "levels/milkshake/Phase3_Part6.h"

#include "engine/core/input/Device.h"

bool Phase3_Part6::init() {
    if (!LevelPlaceholder::init()) return false;
    eng::Device::setAccelerometerEnabled(false);
    return true;
}
