// The monkey's loop: a frame, the trace it added, the checks, then the next input.

#include "tests/host/MonkeyRunner.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/image/Image.h"
#include "engine/platform/UserDefault.h"
#include "host/SceneWatcher.h"
#include "tests/host/MonkeySceneView.h"

namespace monkey {

namespace {

// Pictures and node classes are looked for every this many frames.
constexpr int kWatchEvery = 6;

// The value of `"event":"..."` at the start of a trace line ("" for none).
std::string eventOf(const std::string& line) {
    static const std::string key = "\"event\":\"";
    const size_t at = line.find(key);
    if (at == std::string::npos) return "";
    const size_t from = at + key.size();
    const size_t to = line.find('"', from);
    return to == std::string::npos ? "" : line.substr(from, to - from);
}

bool readBytes(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

Runner::Runner(const Plan& plan, uint64_t seed)
    : plan_(plan), seed_(seed), rng_(seed * 0x9E3779B97F4A7C15ull + 1) {}

Result Runner::run(HostOptions options) {
    const LevelRow* first = plan_.visits.empty() ? nullptr : levelRowNamed(plan_.visits[0].level);
    if (first && !first->startScene.empty()) options.startScene = first->startScene;
    options.seed = seed_;
    options.seconds = plan_.maxSeconds;
    options.secondsGiven = true;
    writable_ = options.writable;
    if (!writable_.empty() && writable_.back() != '/') writable_ += '/';
    storePath_ = writable_ + eng::UserDefault::fileName();
    // A screen that only its factory opens is where the run starts: its visit is under way.
    if (!options.startScene.empty()) startVisit();

    Host host(options);
    host_ = &host;
    if (host.start(Script())) {
        bool ending = false;
        while (host.step()) {
            ++frame_;
            now_ = eng::Clock::now();
            if (eng::Director::getInstance()->isPaused()) pausedTotal_ += now_ - lastNow_;
            lastNow_ = now_;
            readTrace();
            if (storeWritten_) checkStore();
            if (frame_ % kWatchEvery == 0) watchFinishes();
            if (ending) {
                flush();
                continue;
            }
            // A screen that only its factory opens keeps its visit to the end.
            const bool stays = visiting_ && level_ && level_->level == 0;
            const bool planDone = nextVisit_ >= plan_.visits.size() && (!visiting_ || stays);
            if ((planDone && result_.events >= plan_.events) || now_ > plan_.maxSeconds - 2) {
                // What is still queued goes first, so that no finger stays down.
                const double last = pending_.empty() ? now_ : pending_.back().time;
                queue(std::max(now_, last) + 0.5, Verb::End);
                ending = true;
            } else {
                decide();
            }
            flush();
        }
    }
    result_.exitCode = host.stop();
    result_.error = host.error();
    result_.end = host.endState();
    result_.jvmMessages = host.jvmMessages();
    result_.trace = host.traceLines();
    host_ = nullptr;
    // The time spent in the last scene.
    if (!scene_.empty()) result_.scenes[scene_].seconds += result_.end.endTime - sceneIn_;
    checkPictures();
    checkStore();
    return result_;
}

// --- the trace ----------------------------------------------------------------------------

void Runner::readTrace() {
    for (const std::string& line : host_->traceLinesFrom(traceRead_)) {
        ++traceRead_;
        const std::string event = eventOf(line);
        if (event != "scene" && event != "transition" && event != "store" && event != "file" &&
            event != "effect" && event != "callback")
            continue;
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) {
            problem("a trace line that is not JSON: " + line.substr(0, 200));
            continue;
        }
        if (event == "scene") {
            // An empty scene (a screen whose build failed) has a null layer.
            const auto layer = j.find("layer");
            const bool named = layer != j.end() && layer->is_string();
            onScene(named ? layer->get<std::string>() : "(empty)", j.value("t", 0.0));
        } else if (event == "transition") {
            onTransition(j.value("t", 0.0));
        } else if (event == "store") {
            // A deleted key has a null value.
            const bool written = j.value("written", true);
            const auto value = j.find("value");
            if (value == j.end() || !value->is_string()) {
                onStore(j.value("key", ""), nullptr, written);
            } else {
                const std::string text = value->get<std::string>();
                onStore(j.value("key", ""), &text, written);
            }
        } else if (event == "file") {
            onFile(j.value("path", ""), j.value("ok", true));
        } else if (event == "effect") {
            onEffect(j.value("file", ""));
        } else if (j.contains("error")) {
            problem("the callback " + j.value("method", "") + " failed: " + j.value("error", ""));
        }
    }
}

void Runner::onTransition(double t) {
    transitionAt_ = t;
    pausedAtTransition_ = pausedTotal_;
    // Back keys while one screen gives way to the next.
    if (chance(0.6)) queue(now_ + uniform(0, 0.1), Verb::Back);
}

void Runner::onScene(const std::string& layer, double t) {
    if (!scene_.empty()) result_.scenes[scene_].seconds += t - sceneIn_;
    previousScene_ = scene_;
    scene_ = layer;
    sceneIn_ = t;
    // The scene starts with its transition, and so does the time it stands paused.
    sceneZero_ = transitionAt_ >= 0 ? transitionAt_ : t;
    pausedAtZero_ = transitionAt_ >= 0 ? pausedAtTransition_ : pausedTotal_;
    transitionAt_ = -1;
    ++result_.scenes[layer].visits;
    seenHere_.clear();

    for (const LevelRow& level : levelRows()) {
        for (const Finish& f : level.finishes) {
            if ((f.marker == Finish::Marker::Scene && f.what == layer) ||
                (f.marker == Finish::Marker::After && f.what == layer &&
                 f.during == previousScene_))
                reach(level, f);
        }
    }
    if (layer == "Level_screen" && !previousScene_.empty() && !isShell(previousScene_))
        checkLevelLeft();

    // A new scene: its own row and the monkey's moves start over.
    row_ = nullptr;
    gestures_.clear();
    routeGestures_ = 0;
    routeNext_ = 0;
    routeRound_ = 0;
    routeWaited_ = 0;
    stallSince_ = -1;
    routeOff_ = false;
    routeDone_ = false;
    nextMove_ = now_ + uniform(0.2, 1.0);
    leaveAt_ = 1e18;
    noLeaveSince_ = -1;
    if (isShell(layer)) {
        // A visit goes on through an introduction (darts hand over to skeet). One that a
        // wandering tap took to another level is still to come.
        if (visiting_ && inLevel_ && (layer == "Level_screen" || layer == "MainScreen")) endVisit();
        if (detour_ && (layer == "Level_screen" || layer == "MainScreen")) detour_ = false;
        return;
    }
    // A level reached by chance (a wandering tap on the level select) is wandered through.
    if (!visiting_ || (!inLevel_ && levelOf(layer) != level_)) detour_ = true;
    inLevel_ = inLevel_ || !detour_;
    if (detour_) {
        row_ = sceneRow(layer, "");
        if (row_) gestures_ = gesturesOf(row_->route);
        routeGestures_ = gestures_.size();
        leaveAt_ = now_ + uniform(15, 90);
        return;
    }
    row_ = sceneRow(layer, visit_.variant);
    if (row_) {
        gestures_ = gesturesOf(row_->route);
        routeGestures_ = gestures_.size();
        for (const Route& g : gesturesOf(row_->extra)) gestures_.push_back(g);
    }
    const bool playing = mode() == Mode::Play && row_;
    // Wandering stays a while, playing until the level is over (or plainly stuck).
    leaveAt_ = playing ? now_ + 900 : now_ + uniform(15, 90);
}

void Runner::onStore(const std::string& key, const std::string* value, bool written) {
    if (value) {
        store_[key] = *value;
    } else {
        store_.erase(key);
    }
    // The file holds what the last good write held: the whole store at that moment.
    if (written) {
        storeFile_ = store_;
        storeWritten_ = true;
    }
}

void Runner::onFile(const std::string& path, bool ok) {
    if (!ok || path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) return;
    pictures_.insert(path);
    // The app goes to the background while the photo is being made, and comes back.
    if (chance(0.7)) {
        queue(now_, Verb::Background);
        queue(now_ + uniform(0.05, 1.0), Verb::Foreground);
    }
}

void Runner::onEffect(const std::string& file) {
    for (const LevelRow& level : levelRows()) {
        for (const Finish& f : level.finishes) {
            if (f.marker == Finish::Marker::Effect && f.what == file && f.during == scene_)
                reach(level, f);
        }
    }
}

void Runner::watchFinishes() {
    for (const LevelRow& level : levelRows()) {
        for (const Finish& f : level.finishes) {
            if (f.during != scene_ || seenHere_.count(level.name + ": " + f.name)) continue;
            ViewBox box;
            if ((f.marker == Finish::Marker::Layer && SceneView::hasNodeOfClass(f.what)) ||
                (f.marker == Finish::Marker::Picture && SceneView::findPicture(f.what, box, true)))
                reach(level, f);
        }
    }
}

void Runner::reach(const LevelRow& level, const Finish& finish) {
    // A scene that several levels share (the eating scene, the gift box) ends the level
    // being visited.
    const std::string& at = finish.during.empty() ? finish.what : finish.during;
    if (level_ && &level != level_ && !detour_ && inLevel_ &&
        std::find(level_->scenes.begin(), level_->scenes.end(), at) != level_->scenes.end())
        return;
    // A finish of one way through counts only in a visit that plays that way.
    const bool itsWay =
        finish.variant.empty() || (visiting_ && !detour_ && finish.variant == visit_.variant);
    if (itsWay) result_.finishes.insert(level.name + ": " + finish.name);
    seenHere_.insert(level.name + ": " + finish.name);
    // A game played in rounds, or a wander, is left once it is over; a route runs to its end.
    // A game played for one end goes on at another (a failed stage is played again).
    const bool rounds = row_ && row_->repeat > 0;
    const bool meant = mode() == Mode::Wander || finish.variant == visit_.variant;
    if (finish.during == scene_ && meant && (rounds || routeDone_ || mode() == Mode::Wander))
        leaveAt_ = std::min(leaveAt_, now_ + 4);
}

// --- the checks ------------------------------------------------------------------------

void Runner::problem(const std::string& what) {
    char at[48];
    std::snprintf(at, sizeof at, "%.3f s, ", now_);
    result_.problems.push_back(at + (scene_.empty() ? "(no scene)" : scene_) + ": " + what);
}

// The settings file reads back whole and holds every value as last written.
void Runner::checkStore() {
    storeWritten_ = false;
    ++result_.storeReads;
    std::string text;
    std::map<std::string, std::string> read;
    if (!readBytes(storePath_, text)) {
        problem("the settings file cannot be read");
    } else if (!eng::UserDefault::decode(text, read)) {
        problem("the settings file does not read back whole");
    } else if (read != storeFile_) {
        for (const auto& [key, value] : storeFile_) {
            auto it = read.find(key);
            if (it == read.end())
                problem("the settings file lost \"" + key + "\"");
            else if (it->second != value)
                problem("the settings file holds \"" + key + "\" = \"" + it->second + "\", not \"" +
                        value + "\"");
        }
        for (const auto& entry : read) {
            if (!storeFile_.count(entry.first))
                problem("the settings file holds an unwritten \"" + entry.first + "\"");
        }
    }
}

// Back at the level select from a level: nothing of the level is left alive, and the
// pictures it saved and the settings file read.
void Runner::checkLevelLeft() {
    ++result_.levelsLeft;
    const int64_t live = eng::Node::liveNodeCount();
    const int64_t inScene =
        SceneWatcher::countNodes(eng::Director::getInstance()->getRunningScene());
    if (live != inScene) {
        problem(std::to_string(live - inScene) + " nodes alive outside the level select after " +
                previousScene_ + " (" + std::to_string(live) + " alive)");
    }
    checkPictures();
    checkStore();
}

void Runner::checkPictures() {
    result_.pictures = int(pictures_.size());
    for (const std::string& path : pictures_) {
        std::string bytes;
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        std::string why;
        if (!readBytes(writable_ + path, bytes)) {
            problem("the picture " + path + " the game wrote cannot be read");
        } else if (!eng::Image::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()),
                                          bytes.size(), pixels, w, h, &why)) {
            problem("the picture " + path + " does not decode: " + why);
        }
    }
}

bool Runner::isShell(const std::string& scene) const {
    const auto& shell = shellScenes();
    return std::find(shell.begin(), shell.end(), scene) != shell.end();
}

const LevelRow* Runner::levelOf(const std::string& scene) const {
    for (const LevelRow& level : levelRows()) {
        if (std::find(level.scenes.begin(), level.scenes.end(), scene) != level.scenes.end())
            return &level;
    }
    return nullptr;
}

// --- events ------------------------------------------------------------------------------

void Runner::queue(ScriptEvent e) {
    auto at = std::upper_bound(pending_.begin(), pending_.end(), e.time,
                               [](double t, const ScriptEvent& p) { return t < p.time; });
    pending_.insert(at, std::move(e));
}

void Runner::queue(double at, Verb verb, double x, double y, double z, int finger) {
    queue(ScriptEvent::make(at, verb, x, y, z, finger));
}

// Hands the events that are due to the host, for the frame that comes next.
void Runner::flush() {
    size_t due = 0;
    while (due < pending_.size() && pending_[due].time <= now_ + 1e-9) ++due;
    for (size_t i = 0; i < due; ++i) {
        ScriptEvent e = pending_[i];
        e.time = now_;
        if (!host_->add(e)) {
            problem(std::string("the host refused a ") + ScriptEvent::verbName(e.verb));
            continue;
        }
        if (e.verb == Verb::End) continue;
        if (e.verb == Verb::Down) fingerDown_[e.finger] = true;
        if (e.verb == Verb::Up || e.verb == Verb::Cancel) fingerDown_[e.finger] = false;
        ++result_.events;
        ++result_.scenes[scene_].events;
        result_.script.push_back(e);
    }
    pending_.erase(pending_.begin(), pending_.begin() + long(due));
}

bool Runner::touchBusy() const {
    if (fingerDown_[0]) return true;
    for (const ScriptEvent& e : pending_) {
        if (e.verb == Verb::Tap || e.verb == Verb::Down || e.verb == Verb::Move ||
            e.verb == Verb::Up || e.verb == Verb::Cancel)
            return true;
    }
    return false;
}

double Runner::uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng_);
}

bool Runner::chance(double p) {
    return uniform(0, 1) < p;
}

}  // namespace monkey
