/*
 * Turns route text into timed lines, and cuts a parsed route into gestures that can be played on
 * their own. parseRoute strips comments, picks the lines inside a time window and hands their
 * words to parseLine, which reads the verb and then its operands through point and number. The
 * first bad line stops the parse with a message that carries its line number.
 */
#include "tests/host/MonkeyRoute.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace monkey {

namespace {

using Verb = RouteLine::Verb;

struct VerbName {
    const char* name;
    Verb verb;
};

constexpr VerbName kVerbs[] = {
    {"tap", Verb::Tap},
    {"down", Verb::Down},
    {"move", Verb::Move},
    {"up", Verb::Up},
    {"cancel", Verb::Cancel},
    {"tilt", Verb::Tilt},
    {"scrub", Verb::Scrub},
    {"back", Verb::Back},
    {"background", Verb::Background},
    {"foreground", Verb::Foreground},
};

// A tilt joins the run before it only if it comes less than this after the run's last tilt.
constexpr double kTiltRun = 0.5;

// Takes the whole word or nothing: "3x" fails on the leftover, "1e999" on errno, and "inf", which
// strtod accepts, on isfinite. An empty word is refused first because strtod would stop at its
// terminator and it would pass as 0. `out` may be overwritten even on failure.
bool number(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    return !errno && !*end && std::isfinite(out);
}

// Reads "X Y" or "@PICTURE DX DY" from the words at `i`.
bool point(const std::vector<std::string>& words, size_t& i, Point& p, std::string& error) {
    if (i < words.size() && !words[i].empty() && words[i][0] == '@') {
        p.picture = words[i++].substr(1);
        // "@ship? 3 -4" gives the optional picture "ship" with offset (3, -4); a bare "@?" is left
        // without a name and refused below.
        if (!p.picture.empty() && p.picture.back() == '?') {
            p.picture.pop_back();
            p.optional = true;
        }
        if (p.picture.empty()) {
            error = "'@' needs a picture";
            return false;
        }
    }
    double x = 0, y = 0;
    if (i + 1 >= words.size() || !number(words[i], x) || !number(words[i + 1], y)) {
        error = p.picture.empty() ? "a point is X Y" : "a picture takes its offset DX DY";
        return false;
    }
    i += 2;
    p.x = float(x);
    p.y = float(y);
    return true;
}

// `words` must not be empty; parseRoute skips blank lines before it calls this.
bool parseLine(const std::vector<std::string>& words, RouteLine& line, std::string& error) {
    if (!number(words[0], line.t)) {
        error = "the time '" + words[0] + "' is not a number";
        return false;
    }
    if (words.size() < 2) {
        error = "a verb must follow the time";
        return false;
    }
    const VerbName* found = nullptr;
    for (const VerbName& v : kVerbs) {
        if (words[1] == v.name) found = &v;
    }
    if (!found) {
        error = "unknown verb '" + words[1] + "'";
        return false;
    }
    line.verb = found->verb;
    size_t i = 2;
    if (line.isTouch() && !point(words, i, line.at, error)) return false;
    if (line.verb == Verb::Tilt) {
        for (float& g : line.tilt) {
            double v = 0;
            if (i >= words.size() || !number(words[i++], v)) {
                error = "tilt takes X Y Z";
                return false;
            }
            g = float(v);
        }
    }
    if (line.verb == Verb::Scrub) {
        double dx = 0, n = 0;
        if (i + 1 >= words.size() || !number(words[i], dx) || !number(words[i + 1], n) || n < 1 ||
            n != std::floor(n)) {
            error = "scrub takes a point, DX and a number of moves";
            return false;
        }
        line.scrubDx = float(dx);
        line.scrubMoves = int(n);
        i += 2;
    }
    // Operand reading moves `i` past what it took, so a word left here is one too many: "2 tilt 0
    // 1 0" brings `i` from 2 to 5, the number of words.
    if (i != words.size()) {
        error = "unexpected '" + words[i] + "'";
        return false;
    }
    return true;
}

}  // namespace

bool parseRoute(const std::string& text, Route& out, std::string& error) {
    return parseRoute(text, 0, std::numeric_limits<double>::infinity(), out, error);
}

bool parseRoute(const std::string& text, double from, double to, Route& out, std::string& error) {
    Route route;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const size_t hash = raw.find('#');
        std::istringstream fields(raw.substr(0, hash));
        std::vector<std::string> words;
        for (std::string w; fields >> w;) words.push_back(w);
        if (words.empty()) continue;
        double t = 0;
        const bool timed = number(words[0], t);
        // The window is half-open and its start becomes time 0: from 10 to 20, a line at 12.5 is
        // kept as 2.5 and one at 20 is skipped. Skipping comes before parsing, so an unknown verb
        // outside the window is no error, while a line without a time still fails in parseLine.
        if (timed && (t < from || t >= to)) continue;
        if (timed && words.size() > 1 && (words[1] == "java" || words[1] == "end")) continue;
        RouteLine line;
        std::string why;
        if (!parseLine(words, line, why)) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        line.t -= from;
        if (!route.empty() && line.t < route.back().t) {
            error = "line " + std::to_string(lineNo) + ": the time goes back";
            return false;
        }
        route.push_back(line);
    }
    // Assigned only on success, so a failed parse leaves the caller's route as it was.
    out = std::move(route);
    return true;
}

std::vector<Route> gesturesOf(const Route& route) {
    std::vector<Route> gestures;
    Route touch;
    for (const RouteLine& line : route) {
        // Once a down has opened a touch, every line up to its up or cancel belongs to it, tilts
        // and keys included.
        if (!touch.empty()) {
            touch.push_back(line);
            if (line.verb == Verb::Up || line.verb == Verb::Cancel) {
                gestures.push_back(std::move(touch));
                // A moved-from vector has unspecified contents, and the test at the top of the
                // loop needs it empty.
                touch.clear();
            }
            continue;
        }
        if (line.verb == Verb::Down) {
            touch.push_back(line);
        } else if (line.verb == Verb::Tilt && !gestures.empty() &&
                   gestures.back().back().verb == Verb::Tilt &&
                   line.t - gestures.back().back().t < kTiltRun) {
            // The gap is measured from the last tilt, not the first: tilts at 0, 0.4 and 0.8 make
            // one gesture, and one at 1.4 starts another.
            gestures.back().push_back(line);
        } else if (line.verb != Verb::Move && line.verb != Verb::Up && line.verb != Verb::Scrub) {
            gestures.push_back({line});
        }
    }
    // A touch still open when the route ends is dropped, so a gesture that starts with a down also
    // ends it.
    return gestures;
}

}  // namespace monkey
