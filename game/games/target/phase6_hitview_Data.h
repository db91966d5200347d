#pragma once

// The darts game's tables: the five stages, the marker points on the target, the darts'
// places and the fixed points of a throw. Places written (x, y) are design units scaled by
// (RX, RY); the stage rows also take the 120 units to the left after scaling.

#include "engine/base/Geometry.h"
#include "toolkit/ScreenRatio.h"

namespace dartsData {

// A design point of these tables in the window.
inline eng::Vec2 scaled(const eng::Vec2& design) {
    return eng::Vec2(design.x * ScreenRatio::RX(), design.y * ScreenRatio::RY());
}

struct Stage {
    double handOver;         // the first dart comes in after this many seconds
    const char* voice;       // the stage's voice
    const char* voiceAfter;  // stage 1 only: its second voice; both then play as 2 s steps
    const char* distance;    // the boards' labels
    const char* label;       // the stage label
    float factor;            // multiplies the target's and the boards' scale (RX, RY)
    eng::Vec2 target, board1, board2;  // x scaled then 120 to the left, y scaled
};

constexpr int kStages = 5;
constexpr Stage kStageTable[kStages] = {
    {0.2,
     "let's play the bulls eye game.mp3",
     "hit the dart on the target .mp3",
     "5",
     "1",
     1.0f,
     {517, 407},
     {349, 410},
     {698, 407}},
    {1.5,
     "difficulty level has increased you need to focus more .mp3",
     nullptr,
     "10",
     "2",
     0.9f,
     {517, 417},
     {349, 420},
     {698, 417}},
    {1.5,
     "the level of difficulty has increased .mp3",
     nullptr,
     "15",
     "3",
     0.8f,
     {517, 447},
     {375, 450},
     {665, 447}},
    {1.5,
     "look the distance has increased .mp3",
     nullptr,
     "20",
     "4",
     0.7f,
     {517, 457},
     {386, 460},
     {654, 457}},
    {1.5,
     "difficulty level has increased you need to focus more .mp3",
     nullptr,
     "25",
     "5",
     0.6f,
     {517, 477},
     {408, 480},
     {632, 477}},
};
constexpr float kStageShiftX = 120.0f;
// Stage 1's voices: the first for 2 s, a pause, the second for 2 s.
constexpr float kStageOneVoiceLength = 2.0f;
constexpr double kStageOneVoicePause = 0.5;

// The scale a thrown dart shrinks to, times R, by stage.
constexpr float kDartScale[kStages] = {0.8f, 0.8f, 0.7f, 0.7f, 0.6f};

// Marker points 1 to 29 in the target's own coordinates; around marker 1 the others lie at
// about 25 (2-5), 42 (6-10, 29), 60 (11-18) and 77 (19-28) units.
constexpr int kMarkers = 29;
constexpr eng::Vec2 kMarkerTable[kMarkers] = {
    {268, 313}, {265, 339}, {291, 318}, {272, 290}, {242, 311}, {295, 346}, {306, 299}, {272, 273},
    {226, 299}, {241, 348}, {271, 374}, {315, 352}, {325, 303}, {303, 267}, {256, 256}, {213, 288},
    {211, 338}, {234, 366}, {253, 388}, {306, 381}, {338, 344}, {340, 294}, {312, 252}, {257, 239},
    {214, 259}, {194, 293}, {193, 338}, {217, 372}, {308, 322},
};
// Landing indexes 30 to 32: over the top of the target, then two beside it.
constexpr int kLandingPoints = 32;
constexpr int kMissOverTop = 30;
constexpr eng::Vec2 kMissPoints[3] = {{519, 577}, {522, 338}, {521, 399}};
// Where a dart that flew over the top falls to.
constexpr eng::Vec2 kFallPoint = {523, 476};

// The five darts where they wait; the fourth and fifth take the first two places.
constexpr int kDarts = 5;
constexpr eng::Vec2 kDartPlaces[kDarts] = {
    {89, 264}, {124, 259}, {153, 250}, {89, 264}, {124, 259}};
constexpr float kDartWaitRotation = -40.0f;
// Where the dart in hand is held, and its turn there.
constexpr eng::Vec2 kThrowingPoint = {411.953674f, 194};
constexpr float kDartHeldRotation = 70.0f;
constexpr float kDartThrownRotation = 110.0f;
// Where a sideways throw sends the dart, to the right and to the left.
constexpr eng::Vec2 kOffRight = {1200, 450};
constexpr eng::Vec2 kOffLeft = {-150, 450};
constexpr float kOffScale = 0.7f;

// The hands and the swipe hint.
constexpr eng::Vec2 kClosedHand = {512, 100};
constexpr eng::Vec2 kOpenHand = {512, 40};
constexpr eng::Vec2 kOpenHandRaised = {512, 80};
constexpr eng::Vec2 kHintLow = {350, 73};
constexpr eng::Vec2 kHintHigh = {350, 259};

}  // namespace dartsData
