/*
 * Keeps the accelerometer switch and interval in one function-local static, which the static
 * methods reach through state().
 */
#include "engine/core/input/Device.h"

namespace eng {

namespace {
struct DeviceState {
    bool accelerometerOn = false;
    double accelerometerInterval = 1.0 / 60;
};
DeviceState& state() {
    static DeviceState s;
    return s;
}
}  // namespace

void Device::setAccelerometerEnabled(bool enabled) { state().accelerometerOn = enabled; }
bool Device::isAccelerometerEnabled() { return state().accelerometerOn; }
void Device::setAccelerometerInterval(double seconds) {
    // Zero, negative and NaN intervals are ignored, so the last positive value stays.
    if (seconds > 0) state().accelerometerInterval = seconds;
}
double Device::getAccelerometerInterval() { return state().accelerometerInterval; }
void Device::reset() { state() = DeviceState{}; }

}  // namespace eng
