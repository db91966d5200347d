#pragma once

namespace eng {

// One tilt sample: x, y, z in g, and the host's timestamp in seconds.
struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

}  // namespace eng
