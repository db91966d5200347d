#pragma once

// The seeded monkey: plays the game in the host as a restless child would, from the main
// menu through the level select into the levels, and sends what a device can send besides
// (touches outside the window, a second finger, cancelled touches, back keys during
// transitions, the app sent to the background while a photo is saved, Java callbacks with
// null and oversized arguments). Levels are played by their rows (MonkeyRows.h): a visit
// either plays a scene's route (quietly disturbed by keys, lifecycle calls and callbacks)
// or wanders, replaying the route's gestures out of order, jittered, among random input.
// It checks as it goes: the settings file reads back whole after every frame that wrote
// it, the running scene holds every live node whenever a level has been left for the level
// select, and every PNG the game wrote decodes. The same plan and seed give the same input
// and the same trace.

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/HostOptions.h"
#include "host/Script.h"
#include "tests/host/MonkeyRows.h"

namespace monkey {

enum class Mode {
    Play,    // the scenes' routes, disturbed only by what leaves a route intact
    Wander,  // the routes' gestures at random, among random input of every kind
};

struct Visit {
    std::string level;  // a LevelRow's name
    Mode mode = Mode::Play;
    std::string variant;  // the scene rows' variant to play ("" for the default way)
};

struct Plan {
    std::string name;
    std::vector<Visit> visits;  // in order; then random visits of every level, wandering
    int64_t events = 0;         // the run goes on until it has sent this many input events
    double maxSeconds = 6000;   // and stops at this virtual time whatever happens
    // A folder of host/assets with the pictures whose sizes the plan's levels lay out by; ""
    // plays on the host's placeholders alone.
    std::string assets = "";
};

struct SceneStats {
    int visits = 0;
    int64_t events = 0;
    double seconds = 0;
};

struct Result {
    int exitCode = 0;
    std::string error;
    Host::EndState end;
    std::string jvmMessages;
    std::vector<std::string> trace;
    std::vector<ScriptEvent> script;  // every event sent, at the time it was delivered
    int64_t events = 0;
    std::map<std::string, SceneStats> scenes;  // by layer class
    std::set<std::string> finishes;            // "level: finish"
    std::vector<std::string> problems;         // failed checks, with their time and scene
    int levelsLeft = 0;                        // returns to the level select from a level
    int storeReads = 0;                        // times the settings file was read back
    int pictures = 0;                          // PNG files the game wrote, read back

    // Per scene class (every class of the rows and the shell, reached or not): visits,
    // events and seconds; then the finishes reached.
    std::string table() const;
    // The script as host script text, ending where the run ended, to replay it with pg_host.
    std::string replay() const;
};

// Plays `plan` with `seed` on a host made with `options`, which must name its writable
// folder (the checks read it).
Result play(const Plan& plan, uint64_t seed, HostOptions options);

}  // namespace monkey
