#pragma once

namespace eng {
namespace tween {

// Easing curves over the elapsed fraction t. Each maps 0 to exactly 0 and 1 to exactly 1;
// values of t outside [0, 1] are extrapolated by the same formula.

double easeIn(double t, double rate);
double easeOut(double t, double rate);
double easeInOut(double t, double rate);

double sineEaseIn(double t);
double sineEaseOut(double t);
double sineEaseInOut(double t);

double expoEaseIn(double t);
double expoEaseOut(double t);
double expoEaseInOut(double t);

// Overshoot of the back curves.
constexpr double kBackOvershoot = 1.70158;
double backEaseIn(double t);
double backEaseOut(double t);
double backEaseInOut(double t);

double bounceEaseIn(double t);
double bounceEaseOut(double t);
double bounceEaseInOut(double t);

// Default period of the elastic curves.
constexpr double kElasticPeriod = 0.3;
double elasticEaseIn(double t, double period);
double elasticEaseOut(double t, double period);
double elasticEaseInOut(double t, double period);

// Cubic Bézier coordinate from a through control points b and c to d.
double bezierAt(double a, double b, double c, double d, double t);

// The signed turn in degrees, in (-180, 180], that takes `from` to an angle congruent to `to`.
double shortestTurn(double from, double to);

}  // namespace tween
}  // namespace eng
