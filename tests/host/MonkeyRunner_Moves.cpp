// What the monkey sends: its way through the shell's screens, the scenes' routes, wandering
// and the noise a device adds.

#include <algorithm>
#include <nlohmann/json.hpp>

#include "host/JavaCallbacks.h"
#include "tests/host/MonkeyRunner.h"
#include "tests/host/MonkeySceneView.h"

namespace monkey {

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kPictureWait = 5.0;      // a route waits this long for a picture it needs
constexpr double kAfterRoute = 6.0;       // then the level button, unless the level moved on
constexpr double kLevelSelectBusy = 2.2;  // the level select takes no tap at first
constexpr float kJitter = 6;
constexpr int kLevelsPerPage = 4;

// View points of the shell's other buttons at 768 x 1024 (design points under the 0.8 fit).
constexpr float kShellButtons[][2] = {
    {60, 65.6},   {60, 144},   {426, 203.2}, {110, 416},  // main menu: voice, music, title, privacy
    {715, 493.6}, {56, 496.8}, {56, 62.1},                // level select: next, previous, home
    {703, 870.4}, {703, 0.8},                             // the cross-promotion buttons
};

// Arguments that a callback's parameters take, null and oversized ones among them.
std::string argumentFor(JavaCallbacks::Param p, std::mt19937_64& rng) {
    static const std::string huge = "\"" + std::string(70000, 'x') + "\"";
    static const std::string longUnicode = [] {
        std::string s = "\"";
        for (int i = 0; i < 2000; ++i) s += "\\u00e9\\ud83c\\udf88";
        return s + "\"";
    }();
    static const std::string manyStrings = [] {
        std::string s = "[";
        for (int i = 0; i < 3000; ++i) s += (i ? ",\"p" : "\"p") + std::to_string(i) + ".png\"";
        return s + "]";
    }();
    static const std::string manyInts = [] {
        std::string s = "[";
        for (int i = 0; i < 5000; ++i) s += (i ? "," : "") + std::to_string(i * 7919 - 2000000);
        return s + "]";
    }();
    const std::vector<std::string> strings = {"\"24\"",
                                              "\"abc\"",
                                              "\"\"",
                                              "null",
                                              "\"-5\"",
                                              "\"99999999999\"",
                                              "\"/no/such/file.png\"",
                                              "\"main screen.mp3\"",
                                              "\"\\u00e9\\n%s%n\"",
                                              huge,
                                              longUnicode};
    const std::vector<std::string> stringArrays = {
        "null",     "[]", "[\"a.png\",null,\"b.png\"]", "[null]", "[\"x\",\"y\",\"z\",\"w\"]",
        manyStrings};
    const std::vector<std::string> intArrays = {
        "null", "[]", "[5]", "[1,2]", "[-1,0,2147483647,-2147483648]", manyInts};
    auto pick = [&rng](const std::vector<std::string>& list) { return list[rng() % list.size()]; };
    switch (p) {
        case JavaCallbacks::Param::String:
            return pick(strings);
        case JavaCallbacks::Param::Boolean:
            return rng() % 2 ? "true" : "false";
        case JavaCallbacks::Param::StringArray:
            return pick(stringArrays);
        case JavaCallbacks::Param::IntArray:
            return pick(intArrays);
    }
    return "null";
}

std::string levelPicture(int level) {
    return "level_" + std::to_string(level) + ".png";
}

}  // namespace

// --- the plan ----------------------------------------------------------------------------

void Runner::startVisit() {
    if (nextVisit_ < plan_.visits.size()) {
        visit_ = plan_.visits[nextVisit_++];
    } else {
        // Past the plan: any level, mostly wandering.
        std::vector<const LevelRow*> reachable;
        for (const LevelRow& row : levelRows()) {
            if (row.level >= 1) reachable.push_back(&row);
        }
        visit_ = Visit{reachable[rng_() % reachable.size()]->name,
                       chance(0.3) ? Mode::Play : Mode::Wander, ""};
    }
    level_ = levelRowNamed(visit_.level);
    visiting_ = true;
    inLevel_ = false;
}

void Runner::endVisit() {
    visiting_ = false;
    inLevel_ = false;
}

void Runner::decide() {
    if (scene_.empty() || scene_ == "SplashScreen") return;
    noise();
    if (transitionAt_ >= 0) return;
    if (scene_ == "MainScreen") {
        mainMenu();
    } else if (scene_ == "Level_screen") {
        levelSelect();
    } else if (scene_ == "IntroductionScreen") {
        introduction();
    } else {
        levelScene();
    }
}

// --- the shell -----------------------------------------------------------------------------

void Runner::mainMenu() {
    if (!visiting_) startVisit();
    if (now_ < nextMove_ || touchBusy()) return;
    nextMove_ = now_ + uniform(1.5, 3);
    if (visit_.mode == Mode::Wander && chance(0.3)) {
        // One draw after the other: the order of a call's arguments is the compiler's.
        const auto& b = kShellButtons[rng_() % (sizeof kShellButtons / sizeof kShellButtons[0])];
        const double x = b[0] + uniform(-kJitter, kJitter);
        const double y = b[1] + uniform(-kJitter, kJitter);
        queue(now_, Verb::Tap, x, y);
        return;
    }
    tapPicture("mainscreen_playbtn.png", 375, 452.8f);
}

void Runner::levelSelect() {
    if (!visiting_) startVisit();
    if (now_ - sceneIn_ < kLevelSelectBusy || now_ < nextMove_ || touchBusy()) return;
    nextMove_ = now_ + uniform(2.3, 3.5);
    if (visit_.mode == Mode::Wander && chance(0.2)) {
        wanderAnywhere();
        return;
    }
    if (!level_ || level_->level < 1) {
        // Only its factory opens it: nothing on the level select leads there.
        endVisit();
        return;
    }
    ViewBox box;
    if (SceneView::findPicture(levelPicture(level_->level), box, true)) {
        queue(now_, Verb::Tap, box.centreX(), box.centreY());
        return;
    }
    // Another page shows: the arrow towards the level's page.
    for (int k = 1; k <= 12; ++k) {
        if (!SceneView::findPicture(levelPicture(k), box, true)) continue;
        const bool forward = (k - 1) / kLevelsPerPage < (level_->level - 1) / kLevelsPerPage;
        tapPicture(forward ? "inner_next.png" : "inner_prev.png", forward ? 715 : 56,
                   forward ? 493.6f : 496.8f);
        return;
    }
}

void Runner::introduction() {
    if (now_ - sceneIn_ < 1.3 || now_ < nextMove_ || touchBusy()) return;
    nextMove_ = now_ + uniform(1.5, 3);
    // Or it moves on by itself once its narration is over.
    if (chance(0.75)) tapPicture("IS_OK.png", 384, 694.4f);
}

void Runner::tapPicture(const std::string& picture, float fallbackX, float fallbackY) {
    ViewBox box;
    if (SceneView::findPicture(picture, box, true)) {
        queue(now_, Verb::Tap, box.centreX(), box.centreY());
    } else {
        queue(now_, Verb::Tap, fallbackX, fallbackY);
    }
}

// --- a level's scene -------------------------------------------------------------------

void Runner::levelScene() {
    const bool playing = mode() == Mode::Play && row_ && !routeOff_;
    if (playing && !routeDone_) {
        runRoute();
        return;
    }
    if (now_ >= leaveAt_) {
        leave();
    } else if (!playing) {
        wander();
    }
}

double Runner::routeClock() const {
    return now_ - sceneZero_ - (pausedTotal_ - pausedAtZero_) - routeWaited_;
}

void Runner::runRoute() {
    if (now_ >= leaveAt_) {
        routeOff_ = true;
        return;
    }
    const Route& route = row_->route;
    for (;;) {
        if (routeNext_ >= route.size()) {
            if (row_->repeat > 0 && !route.empty()) {
                ++routeRound_;
                routeNext_ = 0;
                continue;
            }
            routeDone_ = true;
            leaveAt_ = std::min(leaveAt_, now_ + kAfterRoute);
            return;
        }
        const RouteLine& line = route[routeNext_];
        if (routeClock() + 1e-9 < line.t + routeRound_ * row_->repeat) return;
        if (!send(line, now_, false)) {
            // Its picture is not there yet.
            if (stallSince_ < 0) stallSince_ = now_;
            if (now_ - stallSince_ > kPictureWait) routeOff_ = true;
            return;
        }
        if (stallSince_ >= 0) {
            routeWaited_ += now_ - stallSince_;
            stallSince_ = -1;
        }
        ++routeNext_;
    }
}

bool Runner::resolve(const Point& p, float& x, float& y, bool jitter) {
    x = p.x;
    y = p.y;
    if (!p.picture.empty()) {
        ViewBox box;
        if (!SceneView::findPicture(p.picture, box, false)) return false;
        x += box.centreX();
        y += box.centreY();
    }
    if (jitter) {
        x += float(uniform(-kJitter, kJitter));
        y += float(uniform(-kJitter, kJitter));
    }
    return true;
}

bool Runner::send(const RouteLine& line, double at, bool jitter) {
    using RV = RouteLine::Verb;
    float x = 0, y = 0;
    if (line.isTouch() && !resolve(line.at, x, y, jitter)) return line.at.optional;
    switch (line.verb) {
        case RV::Tap:
            queue(at, Verb::Tap, x, y);
            break;
        case RV::Down:
            queue(at, Verb::Down, x, y);
            break;
        case RV::Move:
            queue(at, Verb::Move, x, y);
            break;
        case RV::Up: {
            // A lift the system takes away instead: where the scene ends a cancel as a lift,
            // the route goes on the same; wandering, anywhere.
            const bool play = mode() == Mode::Play;
            const bool cancel = play ? row_ && row_->cancelIsLift && chance(0.2) : chance(0.15);
            queue(at, cancel ? Verb::Cancel : Verb::Up, x, y);
            break;
        }
        case RV::Cancel:
            queue(at, Verb::Cancel, x, y);
            break;
        case RV::Tilt: {
            const double j = jitter ? 0.3 : 0;
            double g[3];
            for (int i = 0; i < 3; ++i) g[i] = line.tilt[i] + uniform(-j, j + 1e-12);
            queue(at, Verb::Tilt, g[0], g[1], g[2]);
            break;
        }
        case RV::Scrub:
            for (int k = 0; k < line.scrubMoves; ++k)
                queue(at + (k / 2) * kFrame, Verb::Move, x + (k % 2 ? line.scrubDx : -line.scrubDx),
                      y);
            break;
        case RV::Back:
            queue(at, Verb::Back);
            break;
        case RV::Background:
            queue(at, Verb::Background);
            break;
        case RV::Foreground:
            queue(at, Verb::Foreground);
            break;
    }
    return true;
}

// Gestures of the scene's row, out of order and jittered; stretches of its route in their
// own time; or anything at all.
void Runner::wander() {
    if (now_ < nextMove_ || touchBusy()) return;
    const double r = uniform(0, 1);
    const size_t routeGestures = routeGestures_;
    if (!gestures_.empty() && r < 0.55) {
        const Route& g = gestures_[rng_() % gestures_.size()];
        for (const RouteLine& line : g) send(line, now_ + (line.t - g.front().t), true);
    } else if (routeGestures > 0 && r < 0.7) {
        const size_t from = rng_() % routeGestures;
        const size_t count = 1 + rng_() % 6;
        const double t0 = gestures_[from].front().t;
        for (size_t i = from; i < std::min(from + count, routeGestures); ++i) {
            if (gestures_[i].front().t - t0 > 15) break;
            for (const RouteLine& line : gestures_[i]) send(line, now_ + (line.t - t0), true);
        }
    } else {
        wanderAnywhere();
    }
    const double end = pending_.empty() ? now_ : std::max(now_, pending_.back().time);
    // Now and then a wait, as for a scene that is busy.
    const bool pause = chance(0.15);
    nextMove_ = end + (pause ? uniform(2, 8) : uniform(0.05, 1.2));
}

// Input of every kind anywhere, on the screen and off it.
void Runner::wanderAnywhere() {
    const double r = uniform(0, 1);
    const auto onScreen = [this](float& x, float& y) {
        x = float(uniform(0, 768));
        y = float(uniform(0, 1024));
    };
    float x = 0, y = 0;
    onScreen(x, y);
    if (r < 0.35) {
        queue(now_, Verb::Tap, x, y);
    } else if (r < 0.45) {
        // Off the window, on each side.
        const int side = int(rng_() % 4);
        const float off = float(uniform(1, 200));
        queue(now_, Verb::Tap,
              side == 0   ? -off
              : side == 1 ? 768 + off
                          : x,
              side == 2   ? -off
              : side == 3 ? 1024 + off
                          : y);
    } else if (r < 0.7) {
        // A drag, now and then taken away by the system or ending off the window.
        float tx = 0, ty = 0;
        onScreen(tx, ty);
        if (chance(0.15)) tx = float(uniform(-150, 918));
        const int moves = 2 + int(rng_() % 12);
        queue(now_, Verb::Down, x, y);
        for (int k = 1; k <= moves; ++k)
            queue(now_ + k * kFrame, Verb::Move, x + (tx - x) * k / moves,
                  y + (ty - y) * k / moves);
        queue(now_ + (moves + 1) * kFrame, chance(0.2) ? Verb::Cancel : Verb::Up, tx, ty);
    } else if (r < 0.8) {
        // A second finger while the first is down.
        float x2 = 0, y2 = 0;
        onScreen(x2, y2);
        const double hold = uniform(0.05, 1.0);
        queue(now_, Verb::Down, x, y);
        queue(now_ + kFrame, Verb::Down, x2, y2, 0, 1);
        queue(now_ + 2 * kFrame, Verb::Move, x + 20, y + 20);
        queue(now_ + 2 * kFrame, Verb::Move, x2 - 20, y2 - 20, 0, 1);
        queue(now_ + hold, chance(0.3) ? Verb::Cancel : Verb::Up, x2 - 20, y2 - 20, 0, 1);
        queue(now_ + hold + kFrame, Verb::Up, x + 20, y + 20);
    } else if (r < 0.9) {
        const int samples = 1 + int(rng_() % 20);
        double t = now_;
        for (int k = 0; k < samples; ++k, t += uniform(0.02, 0.12)) {
            double g[3];
            for (double& v : g) v = uniform(-2, 2);
            queue(t, Verb::Tilt, g[0], g[1], g[2]);
        }
    } else {
        // A finger held still.
        queue(now_, Verb::Down, x, y);
        queue(now_ + uniform(0.3, 3), Verb::Up, x, y);
    }
}

// The level button, wherever the level has it (a popup's or an overlay's over the scene's),
// or another way out of the level.
void Runner::leave() {
    // A scene may take no tap on its button for a while (a choice it waits for): the monkey
    // goes on wandering in between.
    if (now_ - lastLeaveTry_ < 2.5 || touchBusy()) {
        wander();
        return;
    }
    lastLeaveTry_ = now_;
    std::vector<std::string> exits = {"level_btn.png"};
    if (const LevelRow* level = levelOf(scene_))
        exits.insert(exits.end(), level->exits.begin(), level->exits.end());
    for (const std::string& exit : exits) {
        ViewBox box;
        if (!SceneView::findPicture(exit, box, true)) continue;
        queue(now_, Verb::Tap, box.centreX(), box.centreY());
        noLeaveSince_ = -1;
        return;
    }
    if (noLeaveSince_ < 0) noLeaveSince_ = now_;
    // A screen that only its factory opens has no way out: it is wandered through.
    const bool noButtonMeant = level_ && level_->level == 0;
    if (!noButtonMeant && now_ - noLeaveSince_ > 120 && !reportedNoWayOut_) {
        reportedNoWayOut_ = true;
        problem("no level button to leave by for 120 s");
    }
    wander();
}

// --- noise ---------------------------------------------------------------------------------

// Keys, lifecycle calls and callbacks at any time; touches too while wandering.
void Runner::noise() {
    const bool wandering = !visiting_ || mode() == Mode::Wander;
    if (!chance((wandering ? 0.6 : 0.2) * kFrame)) return;
    const double r = uniform(0, 1);
    if (r < 0.4) {
        javaCallback(now_);
    } else if (r < 0.6) {
        queue(now_, Verb::Back);
    } else if (r < 0.75) {
        queue(now_, Verb::Background);
        queue(now_ + uniform(0.05, 2), Verb::Foreground);
    } else if (wandering && !touchBusy()) {
        wanderAnywhere();
    } else {
        javaCallback(now_);
    }
}

void Runner::javaCallback(double at) {
    const auto& all = JavaCallbacks::all();
    const JavaCallbacks::Callback& c = all[rng_() % all.size()];
    ScriptEvent e;
    e.time = at;
    e.verb = Verb::Java;
    e.method = c.name;
    std::vector<std::string> values;
    for (JavaCallbacks::Param p : c.params) values.push_back(argumentFor(p, rng_));
    std::string error;
    if (!JavaCallbacks::checkArguments(c, values, e.args, error)) {
        problem("a callback's arguments do not check: " + error);
        return;
    }
    // As a replay of the script will read them back.
    e.args = nlohmann::json::parse(e.args).dump();
    queue(e);
    // A paused view comes back, as it does on a device.
    if (e.method == "PauseView") {
        e.time = at + uniform(0, 1);
        e.method = "ResumeView";
        queue(e);
    }
}

}  // namespace monkey
