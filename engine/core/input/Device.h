#pragma once

namespace eng {

// The device's sensors. The accelerometer switch is program-wide: it survives scene
// changes and only reset() (a new test, a new director) turns it off again.
class Device {
public:
    // While off, tilt samples from the host are dropped before any listener.
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    // The sampling interval asked of the host, in seconds (recorded; the host feeds samples).
    static void setAccelerometerInterval(double seconds);
    static double getAccelerometerInterval();
    // Back to the start state: off, interval 1/60 s.
    static void reset();
};

}  // namespace eng
