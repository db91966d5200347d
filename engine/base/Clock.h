#pragma once

namespace eng {

// The virtual clock: seconds since start, advanced only by the director's frames.
// Nothing in the layer reads the wall clock.
class Clock {
public:
    static double now();
    // Called by the director once per frame with the frame step.
    static void advance(double seconds);
    // Back to 0 (a new director, a new test).
    static void reset();
};

}  // namespace eng
