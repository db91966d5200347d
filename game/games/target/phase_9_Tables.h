#pragma once

// The fixed values of the hammer game, one row per item. Positions are in the layer's
// 1024 x 768 picture space, before the ScreenRatio factors.

#include "engine/base/Geometry.h"
#include "toolkit/ScreenRatio.h"

namespace phase_9_tables {

constexpr int kMice = 4;
constexpr int kSets = 5;
constexpr int kRounds = 3;
constexpr int kLives = 3;

struct Point {
    float x, y;
};

// For each set and round, the order number of mice 1 to 4: the second after the round
// start at which the mouse pops up, and its place in the order the player must follow.
constexpr int kOrders[kSets][kRounds][kMice] = {
    {{1, 2, 3, 4}, {2, 1, 3, 4}, {3, 2, 1, 4}}, {{2, 3, 4, 1}, {3, 1, 2, 4}, {2, 4, 1, 3}},
    {{2, 1, 3, 4}, {3, 1, 2, 4}, {3, 2, 1, 4}}, {{4, 3, 1, 2}, {3, 1, 2, 4}, {2, 4, 3, 1}},
    {{3, 1, 2, 4}, {3, 1, 2, 4}, {3, 2, 1, 4}},
};

// Seconds from a round start to the arming of the tap targets.
constexpr float kArmDelays[kSets][kRounds] = {
    {6.2f, 6.2f, 6.2f}, {6.2f, 6.2f, 6.2f}, {6.2f, 6.2f, 6.2f},
    {8.0f, 6.2f, 8.0f}, {8.0f, 6.2f, 6.2f},
};

// The big hammer's swing: rotations of kSwingStep s each, then home.
constexpr int kMaxSwings = 6;
struct Swing {
    Point strikePoint;
    int count;
    float angles[kMaxSwings];
};

// Everything that belongs to one mouse, in the order the mice are built.
struct MouseRow {
    Point target;  // its tap target ("common_up.png", never drawn)
    Point mouse;   // the skeleton
    int mouseZ;
    int cloth;     // the "cloth_%d" it wears
    bool sleeves;  // whether it also shows "sleeve_L_%d" and "sleeve_R_%d" of that number
    Swing swing;
};
constexpr MouseRow kMouseRows[kMice] = {
    {{689, 649}, {688, 450}, 1, 3, true, {{780, 610}, 6, {-40, 40, 0, -40, 40, 0}}},
    {{891, 477}, {890, 285}, 4, 1, true, {{1024, 470}, 5, {-40, 40, 0, -40, 0}}},
    {{322, 666}, {310, 465}, 1, 4, true, {{440, 600}, 5, {-40, 40, 0, -40, 0}}},
    {{455, 491}, {446, 300}, 4, 2, false, {{580, 450}, 5, {-40, 40, 0, -40, 0}}},
};

// A tree, the picture drawn in front of its mouse at the same place, and a tuft of grass;
// in the order they are built.
struct PlaceRow {
    int mouse;  // 1 to 4
    Point tree;
    int treeZ;
    int frontZ;
    Point grass;
    int grassZ;
};
constexpr PlaceRow kPlaceRows[kMice] = {
    {3, {324, 456}, 0, 2, {333, 373}, 2},
    {1, {694, 443}, 0, 2, {710, 366}, 2},
    {2, {893, 273}, 3, 5, {901, 188}, 5},
    {4, {453, 293}, 3, 5, {458, 211}, 5},
};

// The lives, in the order they are built; the n-th miss of a set (0-based) hides
// lifeHammers[kLifeLostAtMiss[n]]: the one at x 850 first, 950 last.
constexpr Point kLifeHammers[kLives] = {{950, 702}, {900, 702}, {850, 702}};
constexpr int kLifeLostAtMiss[kLives] = {2, 1, 0};

// The bar after the 1st to 4th correct tap of a round.
constexpr float kProgressPercent[kMice] = {25, 50, 75, 100};

constexpr Point kHammerHome = {649, 236};
constexpr Point kProgressFrame = {107.750015f, 400};
constexpr Point kSetLabels = {140.250015f, 124.500031f};
constexpr Point kBackground = {547.75f, 385.75f};
constexpr float kLevelButtonX = 130;

// The failure popup.
constexpr Point kPopupCentre = {512, 384};
constexpr Point kReplayButton = {633, 289};
constexpr Point kMenuButton = {400, 289};
constexpr Point kFailLabel = {510, 400};

// The particles of a finished set, a miss and the win.
constexpr Point kSetCompleteParticle = {512, 800};
constexpr Point kSetCompleteParked = {51002, 30084};
constexpr Point kMissParticle = {850, 702};
constexpr Point kWinParticle = {850, 800};

// A position of the tables placed as the scene places it: (RX x, RY y).
inline eng::Vec2 scaled(const Point& p) {
    return eng::Vec2(p.x * ScreenRatio::RX(), p.y * ScreenRatio::RY());
}

}  // namespace phase_9_tables
