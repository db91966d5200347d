#pragma once

// The duck-counting scene's data: one row per duck, board slot, star, pond decoration,
// looping animation and hurry voice. Design numbers; the scene multiplies them by the
// screen ratio where it uses them.

namespace boat {

constexpr int kDucks = 7;  // ids 1 to 4 yellow, 5 to 7 red
constexpr int kFirstRedDuck = 5;
constexpr int kSlots = 9;  // also the winning count
constexpr int kStars = 3;
constexpr int kSeconds = 30;
constexpr const char* kStarScoreKey = "StarScore1";
// Where nodes wait off screen.
constexpr float kParked = 100000;

struct Point {
    float x, y;
};

// A duck's swim: from its start, after the delay, 900 laps, each an instant turn to
// (facing × 0.8 RX, 0.8 RY), a move to the lap end over the lap time and a jump back to
// the restart point. Every point of a row shares one y: y·RY + yAdd (yAdd unscaled).
struct Duck {
    bool yellow;
    int z;
    float startX, lapEndX, restartX;  // × RX
    float y, yAdd;
    double delay;
    float facing;  // −1 swims to the left, 1 to the right
    double lap;
    float bobHeight;  // one endless jump in place, 2 hops in 5 s
};

// clang-format off
constexpr Duck kDuckRows[kDucks] = {
    // yellow, z, start x, lap end x, restart x, y, yAdd, delay, facing, lap, bob
    {true,  10,  790, -10, 780, 198,   0, 1, -1, 10, -20},
    {true,  11,  790, -10, 780,  53, 138, 1, -1, 12,  -5},
    {true,   6,  -55, 780, -10, 310,   0, 1,  1, 14, -20},
    {true,  10,  -55, 780, -10, 144,   0, 2,  1, 16, -20},
    {false,  9,  790, -10, 780, 208,   0, 4, -1, 25, -20},
    {false,  7,  -55, 780, -30, 260,   0, 4,  1, 25, -20},
    {false, 10,  -55, 780, -30,  95,  58, 4,  1, 20, -20},
};
// clang-format on

constexpr int kLaps = 900;
constexpr double kBobTime = 5;
constexpr int kBobHops = 2;
constexpr float kDuckScale = 0.8f;  // × RX (mirrored by the facing) and × RY
// A pond duck may be caught while its Y scale is at least this × RY.
constexpr float kCatchableScale = 0.3f;

// The board's slots, in the order they are filled.
constexpr Point kSlotRows[kSlots] = {
    {255, 718}, {255, 635}, {367, 756}, {367, 679}, {367, 600},
    {482, 803}, {482, 725}, {482, 647}, {482, 568},
};

// The stars above the board; a star is won at each of these counts.
constexpr Point kStarRows[kStars] = {{273, 884}, {375, 884}, {477, 884}};
constexpr int kStarCounts[kStars] = {2, 5, 9};

// A still pond decoration: "boatView_inside_Leaf_02.png" leaves, the two ripples, the two
// floating leaves. Scale scaleOfR × R, mirrored in X when asked.
struct Decor {
    float x, y;
    float scaleOfR;
    bool mirrored;
    int z;
};
constexpr Decor kPondLeafRows[4] = {
    {711, 411, 1.0f, false, 0},
    {124, 409, 0.7f, false, 0},
    {565, 410, 0.7f, true, 0},
    {298, 39, 0.7f, true, 60},
};
constexpr Decor kRippleRows[2] = {{703, 95, 1.0f, false, 0}, {684, 285, 0.7f, false, 0}};
constexpr Decor kFloatingLeafRows[2] = {{679, 100, 1.0f, false, 0}, {683, 303, 0.7f, false, 0}};
// Each floating leaf dips and rises in place for ever: one jump of this height in this time.
struct Bob {
    float height;
    double time;
};
constexpr Bob kFloatingLeafBobs[2] = {{-10, 4}, {-15, 8}};

// A frame loop: pictures pattern %d from 1 to frames, each shown perFrame s, repeated.
struct Loop {
    const char* pattern;
    int frames;
    double perFrame;
    unsigned repeats;
};
constexpr Loop kFlagLoop = {"boatCollectView_triangle_flag_%d.png", 8, 0.3, 1000};
constexpr Loop kWaterLoop = {"boatView_water_ipad_inside_%d.png", 15, 0.05, 900};
constexpr Loop kRippleLoop = {"boat_view_inside_water_ripple_%d.png", 8, 0.15, 900};

// The hurry voice for each value of a draw modulo 10; null plays nothing.
constexpr const char* kHurryVoices[10] = {
    "be quick.mp3",   "dont give up.mp3", "ho yap.mp3", "hurry up.mp3", "ov no.mp3",
    "you did it.mp3", "be quick.mp3",     nullptr,      nullptr,        nullptr,
};

}  // namespace boat
