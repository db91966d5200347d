/*
 * Computes easing curves, a Bézier coordinate and the shortest signed turn as pure functions with
 * no shared state. Each easing function hands its formula to pinned(), which answers the two end
 * times itself and runs the formula for other times. The in-out curves reach 0.5 at the midpoint.
 * easeOut divides by its rate and the elastic curves by their period, so callers must pass nonzero
 * values.
 */
#include "engine/core/actions/TweenFunction.h"

#include <cmath>

namespace eng {
namespace tween {

namespace {

constexpr double kPiD = 3.14159265358979323846;

// Pins the ends so that an eased action lands exactly on its end values, whatever the
// rounding of the formula there.
template <class F>
double pinned(double t, F f) {
    if (t == 0.0) return 0.0;
    if (t == 1.0) return 1.0;
    return f(t);
}

// pow for negative bases (extrapolated times) keeps the sign, so the curve stays odd.
double signedPow(double base, double exponent) {
    // std::pow gives NaN for a negative base with a fractional exponent, so the magnitude is
    // raised and the sign put back: base -4 with exponent 0.5 gives -2.
    return base < 0 ? -std::pow(-base, exponent) : std::pow(base, exponent);
}

// Four parabolas of equal steepness, shifted and raised so that neighbours meet at 1. At t = 1 /
// 2.75 the first gives 7.5625 / 7.5625 = 1 and the second 0.25 + 0.75 = 1.
double bounceTime(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

}  // namespace

double easeIn(double t, double rate) {
    return pinned(t, [rate](double x) { return signedPow(x, rate); });
}

double easeOut(double t, double rate) {
    return pinned(t, [rate](double x) { return signedPow(x, 1 / rate); });
}

double easeInOut(double t, double rate) {
    return pinned(t, [rate](double x) {
        x *= 2;
        if (x < 1) return 0.5 * signedPow(x, rate);
        return 1.0 - 0.5 * signedPow(2 - x, rate);
    });
}

double sineEaseIn(double t) {
    return pinned(t, [](double x) { return 1 - std::cos(x * kPiD / 2); });
}

double sineEaseOut(double t) {
    return pinned(t, [](double x) { return std::sin(x * kPiD / 2); });
}

double sineEaseInOut(double t) {
    return pinned(t, [](double x) { return -0.5 * (std::cos(kPiD * x) - 1); });
}

double expoEaseIn(double t) {
    // At x = 0 the formula gives 2^-10, about 0.001, so only pinned() makes the start exactly 0.
    return pinned(t, [](double x) { return std::pow(2.0, 10 * (x - 1)); });
}

double expoEaseOut(double t) {
    return pinned(t, [](double x) { return 1 - std::pow(2.0, -10 * x); });
}

double expoEaseInOut(double t) {
    return pinned(t, [](double x) {
        x *= 2;
        if (x < 1) return 0.5 * std::pow(2.0, 10 * (x - 1));
        return 0.5 * (2 - std::pow(2.0, -10 * (x - 1)));
    });
}

double backEaseIn(double t) {
    return pinned(t, [](double x) {
        const double s = kBackOvershoot;
        return x * x * ((s + 1) * x - s);
    });
}

double backEaseOut(double t) {
    return pinned(t, [](double x) {
        const double s = kBackOvershoot;
        x -= 1;
        return x * x * ((s + 1) * x + s) + 1;
    });
}

double backEaseInOut(double t) {
    return pinned(t, [](double x) {
        // Halving the result would halve the dip below 0; the larger s makes up for it, keeping
        // the dip about 0.1 deep as in backEaseIn.
        const double s = kBackOvershoot * 1.525;
        x *= 2;
        if (x < 1) return 0.5 * (x * x * ((s + 1) * x - s));
        x -= 2;
        return 0.5 * (x * x * ((s + 1) * x + s) + 2);
    });
}

double bounceEaseIn(double t) {
    return pinned(t, [](double x) { return 1 - bounceTime(1 - x); });
}

double bounceEaseOut(double t) {
    return pinned(t, [](double x) { return bounceTime(x); });
}

double bounceEaseInOut(double t) {
    return pinned(t, [](double x) {
        if (x < 0.5) return 0.5 * (1 - bounceTime(1 - 2 * x));
        return 0.5 * bounceTime(2 * x - 1) + 0.5;
    });
}

double elasticEaseIn(double t, double period) {
    return pinned(t, [period](double x) {
        // The quarter-period shift puts the sine at -1 when t is 1, so the formula reaches 1
        // there.
        const double s = period / 4;
        x -= 1;
        return -std::pow(2.0, 10 * x) * std::sin((x - s) * 2 * kPiD / period);
    });
}

double elasticEaseOut(double t, double period) {
    return pinned(t, [period](double x) {
        const double s = period / 4;
        return std::pow(2.0, -10 * x) * std::sin((x - s) * 2 * kPiD / period) + 1;
    });
}

double elasticEaseInOut(double t, double period) {
    return pinned(t, [period](double x) {
        const double s = period / 4;
        x = 2 * x - 1;
        if (x < 0) return -0.5 * std::pow(2.0, 10 * x) * std::sin((x - s) * 2 * kPiD / period);
        return 0.5 * std::pow(2.0, -10 * x) * std::sin((x - s) * 2 * kPiD / period) + 1;
    });
}

double bezierAt(double a, double b, double c, double d, double t) {
    const double u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

double shortestTurn(double from, double to) {
    double diff = std::fmod(to - from, 360.0);  // in (-360, 360)
    if (diff > 180) diff -= 360;
    // Exactly -180 becomes 180, the closed end of the range. From 350 to 10, diff starts at -340
    // and ends as 20.
    if (diff <= -180) diff += 360;
    return diff;
}

}  // namespace tween
}  // namespace eng
