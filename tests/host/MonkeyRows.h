#pragma once

// What the monkey knows of the game, as data: one row per scene (how a player gets through
// it) and one per level (its scenes and how it can end). Adding a level is adding its rows
// (see MonkeyRows.cpp).

#include <string>
#include <vector>

#include "tests/host/MonkeyRoute.h"

namespace monkey {

// How a player gets through one scene class.
struct SceneRow {
    std::string scene;    // the scene's layer class
    std::string variant;  // "" for every visit; else only for visits that ask for this way
    Route route;          // the way through, from the scene's start
    // The route starts over this many seconds after its previous start (a game played in
    // rounds, e.g. a throw whenever a dart is ready); 0 plays it once.
    double repeat = 0;
    // The scene ends a cancelled touch as a lift (the cooking chains, the gift box): the
    // monkey may cancel a drag of the route instead of lifting it.
    bool cancelIsLift = false;
    // More places the scene hit-tests, for wandering (times do not matter).
    Route extra;
};

// What marks a level's end, seen from the outside.
struct Finish {
    enum class Marker {
        Scene,    // the scene `what` comes in
        After,    // the scene `what` comes in straight after `during`
        Layer,    // a node of class `what` is in the running scene `during`
        Picture,  // a sprite showing `what` is on screen in the scene `during`
        Effect,   // the effect `what` plays while `during` runs
    };
    std::string name;  // for the table, e.g. "well done"
    // The visits that must reach it, and the only ones it counts in: "" for any visit.
    std::string variant;
    Marker marker = Marker::Scene;
    std::string what;
    std::string during;
};

struct LevelRow {
    int level = 0;           // RunningLevel, 1 to 12; 0 for a screen that only its factory opens
    std::string name;        // for the table
    std::string startScene;  // level 0: the screen the run starts on
    std::vector<std::string> scenes;  // every scene class of the level
    std::vector<Finish> finishes;
    // Pictures besides "level_btn.png" that lead to the level select (a popup's own menu
    // button while the level button is hidden).
    std::vector<std::string> exits;
};

const std::vector<SceneRow>& sceneRows();
const std::vector<LevelRow>& levelRows();
// What could not be read while the rows were made (a route line, a host script); empty
// when every row is sound.
const std::vector<std::string>& rowErrors();
const LevelRow* levelRowNamed(const std::string& name);
// The row for a scene and a visit's variant: the variant's own, else the one for every
// visit; null for a scene without a row (the shell's screens, placeholders).
const SceneRow* sceneRow(const std::string& scene, const std::string& variant);

// The shell's screens, which the monkey gets through by itself.
const std::vector<std::string>& shellScenes();

}  // namespace monkey
