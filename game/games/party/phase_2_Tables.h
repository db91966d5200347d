#pragma once

// The blow-balloons scene's data: one row per box, group, wire, hint hand, hook and voice.
// Design numbers; the scene multiplies them by the screen ratio where it uses them.

namespace phase2 {

// A design point x·RX + dx, y·RY + dy + tall·T, with T the tall offset 2.6 × I5_Height.
struct Spot {
    float x, dx, y, dy, tall;
};

constexpr int kGroups = 6;
constexpr int kPerGroup = 3;
constexpr int kBalloons = kGroups * kPerGroup;
constexpr int kBoxes = 3;

// Entry i of every group lies at y 179, 168 and 161 (× RY, − T).
constexpr float kEntryY[kPerGroup] = {179, 168, 161};

// What the three balloons of a group share, and how they are blown up and hung.
struct Group {
    const char* picture;     // deflated, in the box
    float scale;             // × (RX, RY) in the box
    float anchorX;           // anchor (anchorX, 0.5)
    float x, dx;             // box x: x·RX + dx
    const char* frames;      // inflation pictures, %d from 1 to frameCount
    int frameCount;          // each shown 0.14 s
    float nozzleX, nozzleY;  // nozzle rectangle: corner (x·RX − 50, y·RY + lift − 50),
    float nozzleS;           //   size s·RX + 100 by s·RY + 100
    float nozzleLift;
    float blownX, blownY;   // where inflation puts it (× RX, RY)
    bool turnWhileDragged;  // −90° when dragged blown up
    float probe;            // probe size h, also the hang rectangle's h
    float hangX, hangY;     // hang rectangle: corner (x·RX − 50, y·RY − 50), size h + 100
    float hungX, hungDx;    // where it hangs: (x·RX + dx, y·RY)
    float hungY;
    bool turnWhenHung;        // rotation −90° when hung
    bool leftAnchorWhenHung;  // anchor (0, 0.5) before the move
    int hangWire;             // where the hang burst goes
};

// clang-format off
constexpr Group kGroupRows[kGroups] = {
    // picture, scale, anchorX, x, dx, frames, frameCount,
    //     nozzle x, y, s, lift; blown x, y; turnWhileDragged; probe; hang x, y;
    //     hung x, dx, y; turnWhenHung; leftAnchorWhenHung; hangWire
    {"view_2_blue_baloon_1.png",   0.8f, 0.0f, 357, 0,  "view_2_ballon_1_%d.png", 15,
       190, 405, 15, 0,         187, 391,  true,  25,   653, 340,  653, 0, 340,    false, false, 0},
    {"view_2_blue_baloon_2.png",   0.8f, 0.0f, 410, 0,  "view_2_ballon_2_%d.png", 15,
       191, 405, 15, 0,         191, 405,  true,  50,   720, 297,  727, -10, 295,  true,  false, 0},
    {"view_2_pink_baloon_1.png",   0.8f, 0.5f, 590, 30, "view_2_ballon_5_%d.png", 9,
       189, 408, 25, 0,         275, 438,  false, 25,   789, 347,  675, 0, 397,    false, true,  1},
    {"view_2_pink_baloon_2.png",   0.6f, 0.0f, 650, 0,  "view_2_ballon_6_%d.png", 10,
       192, 405, 15, 0,         192, 405,  true,  50,   856, 299,  856, 0, 295,    true,  false, 1},
    {"view_2_purple_baloon_1.png", 0.8f, 0.0f, 826, 0,  "view_2_ballon_3_%d.png", 13,
       193, 409, 15, 0,         183, 402,  true,  50,   918, 380,  917, 7, 330,    true,  false, 2},
    {"view_2_purple_baloon_2.png", 0.8f, 0.0f, 900, 0,  "view_2_ballon_4_%d.png", 10,
       250, 388, 5, 20,         169, 427,  false, 50,   853, 387,  853, 0, 387,    false, false, 2},
};
// clang-format on

// Single balloons that depart from their group's row.
constexpr int kOffsetBalloon = 7;  // held 30 right of and 10 above the finger, unscaled
constexpr float kOffsetX = 30, kOffsetY = 10;
constexpr int kWideNozzleBalloon = 15;  // its nozzle rectangle has s = 25
constexpr float kWideNozzleS = 25;
constexpr int kShiftedHungBalloon = 6;  // hangs at (720·RX − 2, 295·RY)
constexpr float kShiftedHungX = 720, kShiftedHungDx = -2;

constexpr float kFrameTime = 0.14f;

// A box: back part under its balloons, front part and lid over them, at (x·RX, 175·RY − T).
struct Box {
    float x;
    const char* back;
    const char* front;
    const char* lid;
};

constexpr float kBoxY = 175;
constexpr Box kBoxRows[kBoxes] = {
    {409, "view_2_blue_box_back_part.png", "view_2_blue_box_front_part.png",
     "view_2_blue_box_top_part.png"},
    {653, "view_2_pink_box_back_part.png", "view_2_pink_box_front_part.png",
     "view_2_pink_box_top_part.png"},
    {900, "view_2_purple_box_back_part.png", "view_2_purple_box_front_part.png",
     "view_2_purple_box_top_part.png"},
};

struct Wire {
    const char* picture;
    float x, y;  // × (RX, RY)
};

constexpr Wire kWireRows[kGroups] = {
    {"view_2_purple_wire.png", 638, 246},   {"view_2_blue_wire.png", 719, 190},
    {"view_2_sky_blue_wire.png", 788, 239}, {"view_2_red_wire.png", 853, 190},
    {"view_2_blue_wire.png", 917, 239},     {"view_2_red_wire.png", 990, 190},
};

// The four hint hands, in the order they are added; idle: a bob by (dx·RX, dy·RY) and back
// in 0.5 s each way, for ever (none when both are 0).
struct Hand {
    Spot at;
    float rotation;
    bool visible;
    float idleDx, idleDy;
};

enum HandIndex { kLidHand, kNozzleHand, kHookHand, kPathHand, kHands };

constexpr Hand kHandRows[kHands] = {
    {{439, 20, 144, 15, -1}, -30, true, 0, -10},
    {{319, -60, 382, 80, 0}, -90, false, 10, 0},
    {{639, 0, 435, 0, 0}, 180, false, 0, 10},
    {{439, 0, 180, 0, -1}, -150, false, 0, 0},
};

// The blue lid's path loop: a Bézier of 1.5 s to near the nozzle, 0.5 s still, back at once.
constexpr Spot kPathControl1 = {414, 0, 259, 0, 0};
constexpr Spot kPathControl2 = {361, 0, 321, 0, 0};
constexpr Spot kPathEnd = {319, -160, 382, 80, 0};

// Where hookHand points for the group in hand (× RX, RY).
constexpr float kHooks[kGroups][2] = {{579, 395}, {671, 337}, {745, 381},
                                      {804, 348}, {876, 385}, {945, 310}};

// Where a hang burst goes by hangWire (× RX, RY).
constexpr float kHangBursts[3][2] = {{650, 384}, {800, 384}, {900, 384}};

// vocal_main draws one of these (arc4random() % 7).
constexpr const char* kPraise[] = {
    "Amaizing.mp3",
    "hey that color is so nice.mp3",
    "I love this one.mp3",
    "I love this shape.mp3",
    "terrific.mp3",
    "my house will look colorfull now.mp3",
    "I always love baloon.mp3",
};
constexpr int kPraiseCount = sizeof(kPraise) / sizeof(kPraise[0]);

}  // namespace phase2
