#pragma once

// The monkey's run, frame by frame (see Monkey.h). Its members are spread by subject:
// MonkeyRunner.cpp (the loop, the trace read as it grows, the checks) and
// MonkeyRunner_Moves.cpp (what it sends: the shell's screens, routes, wandering, noise).

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "host/Host.h"
#include "tests/host/Monkey.h"
#include "tests/host/MonkeyRows.h"

namespace monkey {

class Runner {
public:
    Runner(const Plan& plan, uint64_t seed);
    Result run(HostOptions options);

private:
    using Verb = ScriptEvent::Verb;

    // --- the loop and the trace (MonkeyRunner.cpp) ---------------------------------------
    void readTrace();
    void onTransition(double t);
    void onScene(const std::string& layer, double t);
    void onStore(const std::string& key, const std::string* value, bool written);
    void onFile(const std::string& path, bool ok);
    void onEffect(const std::string& file);
    void watchFinishes();
    void reach(const LevelRow& level, const Finish& finish);
    void checkStore();
    void checkLevelLeft();
    void checkPictures();
    void problem(const std::string& what);
    bool isShell(const std::string& scene) const;
    // The level a scene belongs to; null for the shell's screens and unknown ones.
    const LevelRow* levelOf(const std::string& scene) const;

    // --- what the monkey sends (MonkeyRunner_Moves.cpp) ----------------------------------
    void decide();
    void mainMenu();
    void levelSelect();
    void introduction();
    void levelScene();
    void startVisit();
    void endVisit();
    void runRoute();
    // The time on the route's clock: since the scene's start, less the time the director
    // stood paused, less what the route waited for its pictures.
    double routeClock() const;
    bool send(const RouteLine& line, double at, bool jitter);
    bool resolve(const Point& p, float& x, float& y, bool jitter);
    void wander();
    void wanderAnywhere();
    void leave();
    void noise();
    void javaCallback(double at);
    void tapPicture(const std::string& picture, float fallbackX, float fallbackY);

    // --- events --------------------------------------------------------------------------
    void queue(ScriptEvent e);
    void queue(double at, Verb verb, double x = 0, double y = 0, double z = 0, int finger = 0);
    void flush();
    bool touchBusy() const;
    // How the scene at hand is played: a detour is wandered through.
    Mode mode() const { return detour_ ? Mode::Wander : visit_.mode; }
    double uniform(double lo, double hi);
    bool chance(double p);

    Plan plan_;
    uint64_t seed_;
    std::mt19937_64 rng_;
    Host* host_ = nullptr;
    Result result_;
    std::string storePath_;
    std::string writable_;

    double now_ = 0;
    double lastNow_ = 0;
    double pausedTotal_ = 0;  // virtual seconds the director stood paused
    size_t traceRead_ = 0;
    std::vector<ScriptEvent> pending_;  // by time, then as queued
    bool fingerDown_[ScriptEvent::kFingers] = {};

    // The running scene, from the trace.
    std::string scene_;
    std::string previousScene_;
    double sceneIn_ = 0;    // when its "scene" line came
    double sceneZero_ = 0;  // its start: the start of its transition
    double pausedAtZero_ = 0;
    double transitionAt_ = -1;  // a transition under way: when it began
    double pausedAtTransition_ = 0;
    int frame_ = 0;

    // The plan.
    size_t nextVisit_ = 0;
    bool visiting_ = false;  // a visit is on (from the level select to its return)
    bool inLevel_ = false;   // the visit has reached one of its level's scenes
    bool detour_ = false;    // a wandering tap took the monkey to another level
    Visit visit_;
    const LevelRow* level_ = nullptr;

    // The scene being played.
    const SceneRow* row_ = nullptr;
    std::vector<Route> gestures_;  // the route's, then the row's extra ones
    size_t routeGestures_ = 0;
    size_t routeNext_ = 0;
    int routeRound_ = 0;
    double routeWaited_ = 0;
    double stallSince_ = -1;
    bool routeOff_ = false;
    bool routeDone_ = false;
    double nextMove_ = 0;    // the next gesture of the shell or of wandering, not before
    double leaveAt_ = 1e18;  // the level button from then on
    double lastLeaveTry_ = -1e9;
    double noLeaveSince_ = -1;
    bool reportedNoWayOut_ = false;
    std::set<std::string> seenHere_;  // finishes seen in this scene

    // The checks.
    std::map<std::string, std::string> store_;      // every key as last set
    std::map<std::string, std::string> storeFile_;  // as the file must read
    bool storeWritten_ = false;
    std::set<std::string> pictures_;  // PNG files the game wrote (relative to the folder)
};

}  // namespace monkey
