/*
 * Maps the time fraction between two keys to a value fraction: unchanged, held at 0 until the end,
 * or read off a Bézier curve by solving x for the parameter and returning y there.
 */
#include "skeleton/Curve.h"

#include <algorithm>

namespace skel {

namespace {
float cubic(float p1, float p2, float t) {
    const float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}
}  // namespace

Curve Curve::stepped() {
    Curve c;
    c.kind_ = Kind::Stepped;
    return c;
}

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    Curve c;
    c.kind_ = Kind::Bezier;
    c.cx1_ = std::clamp(cx1, 0.0f, 1.0f);
    // The y values stay unclamped, so a curve may overshoot its keys.
    c.cy1_ = cy1;
    c.cx2_ = std::clamp(cx2, 0.0f, 1.0f);
    c.cy2_ = cy2;
    return c;
}

float Curve::apply(float percent) const {
    percent = std::clamp(percent, 0.0f, 1.0f);
    switch (kind_) {
        case Kind::Linear:
            return percent;
        case Kind::Stepped:
            return percent >= 1 ? 1.0f : 0.0f;
        case Kind::Bezier:
            break;
    }
    // With both x control values in 0..1, x(t) rises monotonically: bisect for t.
    float lo = 0, hi = 1, t = percent;
    // Each pass halves the interval, so 24 of them narrow t to about 6e-8, near float precision.
    for (int i = 0; i < 24; ++i) {
        t = (lo + hi) / 2;
        if (cubic(cx1_, cx2_, t) < percent)
            lo = t;
        else
            hi = t;
    }
    return cubic(cy1_, cy2_, (lo + hi) / 2);
}

}  // namespace skel
