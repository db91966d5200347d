#pragma once

// The way through one scene as the monkey plays it: timed input lines in the syntax of the
// host's scripts, with times counted from the scene's start, plus a few shorthands.
//
//   TIME tap P | down P | move P | up P | cancel P
//   TIME tilt X Y Z
//   TIME scrub P DX N     N moves from P, alternately DX to the left and to the right, two a
//                         frame (rubbing, stirring; the finger is already down)
//   TIME back | background | foreground
//
// P is a view point "X Y" (frame pixels, y down, as in a host script) or "@PICTURE DX DY":
// the centre of the sprite that shows PICTURE (its file name), moved by DX, DY view pixels;
// the route waits for a picture that is not there yet. "@PICTURE? DX DY" is a line for a
// picture that may never come (a popup's replay button): without it the line is skipped.
// `#` starts a comment. Times never go back.

#include <string>
#include <vector>

namespace monkey {

struct Point {
    float x = 0, y = 0;     // view pixels; an offset from the picture's centre when it has one
    std::string picture;    // "" for a plain view point
    bool optional = false;  // a line for a picture that may not come is skipped without it
};

struct RouteLine {
    enum class Verb { Tap, Down, Move, Up, Cancel, Tilt, Scrub, Back, Background, Foreground };

    double t = 0;  // seconds after the scene's start
    Verb verb = Verb::Tap;
    Point at;
    float tilt[3] = {0, 0, 0};
    float scrubDx = 0;
    int scrubMoves = 0;

    bool isTouch() const { return verb <= Verb::Cancel || verb == Verb::Scrub; }
};

using Route = std::vector<RouteLine>;

// Reads the route lines timed from `from` (included) to `to` (excluded), and takes `from`
// off their times: the lines of a host script from the moment the scene's transition began
// (a script's `java` and `end` lines are left out). False with "line N: reason".
bool parseRoute(const std::string& text, double from, double to, Route& out, std::string& error);
// Every line of the text, timed from the scene's start.
bool parseRoute(const std::string& text, Route& out, std::string& error);

// The route cut into gestures the monkey can replay on their own, out of order: a tap, a
// touch from its down to its lift (or cancel) with what it did in between, a run of tilts
// less than 0.5 s apart, or a key or lifecycle line. Times stay those of the route.
std::vector<Route> gesturesOf(const Route& route);

}  // namespace monkey
