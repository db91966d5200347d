#pragma once

// The first snow-cone scene's layout and timing as data: the freezer, the tray's twelve
// cells, the two crushers' part slots and the values that differ between the machines.

#include "engine/base/Geometry.h"
#include "levels/snow_cone/SnowConeTables.h"

namespace snowcone {

// A 50 x 50 drop rectangle whose origin is a design point.
inline eng::Rect dropRect(const DesignPoint& origin) {
    return eng::Rect(origin.scaled(), {50, 50});
}

// --- freezer ----------------------------------------------------------------------------

constexpr double kFillTime = 5.0;  // 0 to 100 %
constexpr float kWindowLow = 55;   // the window is strictly between these
constexpr float kWindowHigh = 72;
constexpr float kMarkHideAbove = 75;  // the per-frame update's range for the mark
constexpr float kMarkShowFrom = 56;
constexpr float kWindowMarkScale = 0.1f;
constexpr double kBadStopDrain = 0.5;
constexpr double kResetDrain = 0.3;
constexpr double kReminderDelay = 8.0;  // "switch it on.mp3" after the opening voice

// "P1_FridgePart%d_0.png" with n = row + 1: body, overlay, front, switch.
struct FreezerPartRow {
    DesignPoint position;
    int z;
};
constexpr FreezerPartRow kFreezerParts[4] = {
    {{348, 576}, 2},
    {{340, 581}, 4},
    {{347, 578}, 6},
    {{530, 418}, 8},
};
constexpr int kOverlay = 1;
constexpr int kSwitch = 3;

// --- cube tray --------------------------------------------------------------------------

constexpr int kCells = 12;
constexpr int kFrontRow = 6;  // cell k pours with cell k + 6
// Tray-local positions of cell 1 to 12 (not ratio-scaled); all three stages share them.
constexpr eng::Vec2 kCellPositions[kCells] = {
    {52, 57}, {102, 56}, {151, 57}, {201, 55}, {250, 55}, {300, 55},
    {55, 83}, {105, 83}, {155, 83}, {205, 83}, {250, 83}, {300, 83},
};
// Stage 1 of cells 1 to 4 lies above the others.
constexpr int kRaisedStageOneCells = 4;
constexpr int kCellZ = 2;
constexpr int kRaisedCellZ = 4;

// The stage looks after a switch-on: stage 2 from 1 s, stage 3 from 2 s.
constexpr double kStageTwoAt = 1.0;
constexpr double kStageThreeAt = 2.0;
constexpr double kStageFade = 0.1;

// --- crushers ---------------------------------------------------------------------------

constexpr int kSlots = 7;
constexpr int kHandCranked = 1;
constexpr int kAutomatic = 2;

// One part of a machine: its picture and its place on the layer, or in the parent slot
// when `parent` >= 0.
struct SlotRow {
    const char* picture;  // null: the slot stays empty
    DesignPoint position;
    int parent;  // -1: the layer
};
constexpr SlotRow kHandCrankedSlots[kSlots] = {
    {"Mixer_Used_1_2.png", {210, 225, 0, 250}, -1},  // jug
    {"Mixer_Used_1_1.png", {207, 323, 0, 250}, -1},  // body
    {"Mixer_Used_1_3.png", {210, 218, 0, 250}, -1},  // ice cup
    {"Mixer_Used_1_7.png", {214, 399, 0, 250}, -1},  // body
    {"Mixer_Used_1_6.png", {210, 410, 0, 250}, -1},  // hopper
    {"Mixer_Used_1_4.png", {111, 446, 0, 250}, -1},  // lid
    {"Mixer_Used_1_5.png", {328, 374, 0, 250}, -1},  // handle
};
constexpr SlotRow kAutomaticSlots[kSlots] = {
    {"Mixer_Used_2_2.png", {272, 573}, -1},  // jug
    {"Mixer_Used_2_1.png", {271, 576}, -1},  // body
    {"Mixer_Used_2_3.png", {206, 701}, -1},  // lid
    {"Mixer_Used_2_6.png", {143, 169}, 0},   // jug back, in the jug
    {"Mixer_Used_2_4.png", {271, 632}, -1},  // switch
    {"Mixer_Used_2_7.png", {232, 25}, 3},    // ice holder, in the jug back
    {nullptr, {}, -1},
};

// Slot roles.
constexpr int kJugSlot = 0;
constexpr int kIceCupSlot = 2;     // hand-cranked
constexpr int kHopperSlot = 4;     // hand-cranked
constexpr int kHandleSlot = 6;     // hand-cranked
constexpr int kSwitchSlot = 4;     // automatic
constexpr int kIceHolderSlot = 5;  // automatic

constexpr int kCrushedIce = 6;
// Hand-cranked: in the ice cup, plain numbers.
constexpr DesignPoint kHandCrankedIce[kCrushedIce] = {
    plain(110, 90),  plain(110, 100), plain(112, 136),
    plain(110, 140), plain(110, 150), plain(110, 85),
};
// Automatic: in the ice holder, scaled with offsets.
constexpr DesignPoint kAutomaticIce[kCrushedIce] = {
    {205, 129, -40, 0}, {283, 138, -130, 0}, {296, 151, -130, 0},
    {193, 145, -40, 0}, {193, 145, -40, 0},  {246, 137, -40, 0},
};
// When each automatic picture starts to grow after the switch.
constexpr double kAutomaticIceDelays[kCrushedIce] = {0, 0, 1, 1, 1, 1};

// Where cube i lands in the hand-cranked hopper (plain numbers).
constexpr eng::Vec2 kHopperTargets[kCells] = {
    {93, 153}, {177, 151}, {137, 143}, {105, 153}, {153, 127}, {120, 153},
    {93, 163}, {100, 123}, {115, 130}, {131, 169}, {100, 154}, {78, 146},
};

// The values in which the two machines differ, one constant a row: [0] hand-cranked,
// [1] automatic (index kind - 1).
constexpr const SlotRow* kSlotTable[2] = {kHandCrankedSlots, kAutomaticSlots};
constexpr int kLidSlot[2] = {5, 2};
constexpr eng::Vec2 kLidAnchor[2] = {{0, 0}, {0, 0.2f}};
constexpr float kLidOpen[2] = {-75, -120};  // degrees; both close to 0
constexpr int kPartsZ[2] = {2, 0};
constexpr int kIceParentSlot[2] = {kIceCupSlot, kIceHolderSlot};  // ice and burst live here
constexpr const DesignPoint* kIcePositions[2] = {kHandCrankedIce, kAutomaticIce};
constexpr int kIceZ[2] = {-1, 5};
constexpr float kIceGrown[2] = {1.0f, 0.7f};
constexpr DesignPoint kBurst[2] = {plain(112, 242), {243, 262, -100, 0}};
constexpr DesignPoint kBuildHint[2] = {{238, 521, 0, 250}, {270, 713}};
constexpr int kCubeParentZ[2] = {-1, 15};  // in the hopper / on the layer
constexpr DesignPoint kAutomaticCubeTarget = {289, 650, -30, 0};
constexpr eng::Vec2 kTrayLift[2] = {{20, 60}, {0, 60}};   // the tilt's pour
constexpr eng::Vec2 kTrayTapMove[2] = {{0, 0}, {0, 50}};  // the tap's pour
constexpr DesignPoint kTrayDrop[2] = {{209, 488, 0, 250}, {291, 662}};
constexpr DesignPoint kTrayParked[2] = {{457, 820}, {554, 806, -80, 0}};
constexpr DesignPoint kTrayRing[2] = {{218, 614, 0, 100}, {273, 706}};
constexpr DesignPoint kLastCubeHint[2] = {{69, 587, 0, 200}, {156, 742}};
constexpr DesignPoint kJugRing[2] = {{573, 518}, {576, 510}};
constexpr DesignPoint kJugRest[2] = {{204, 512}, {254, 512}};
constexpr DesignPoint kJugParked[2] = {{373, 508, 0, 60}, {323, 468, 140, 220}};
// Hand-cranked only: the ice cup beside its jug.
constexpr DesignPoint kCupRest = {203, 505};
constexpr DesignPoint kCupParked = {372, 501, 0, 60};
constexpr DesignPoint kCupPouring = {366, 504, 0, 60};
// Automatic only: the pour stream while pouring (the hand-cranked one stays where built).
constexpr DesignPoint kAutomaticStreamPouring = {383, 240, -200, -100};
constexpr DesignPoint kPourStream = {221, 278};  // in the jug, both machines

constexpr DesignPoint kTrayRest = {544, 192, 0, 250};
constexpr DesignPoint kJugDrop = {576, 510};
constexpr DesignPoint kLidHint = {525, 188, 0, 250};  // the hand after opening or a missed drop
constexpr DesignPoint kSwitchHint = {370, 635};       // automatic, after closing
constexpr DesignPoint kTapPourHint = {121, 706};      // automatic, after a tap pour
constexpr DesignPoint kCrankHintFrom = {600, 611};
constexpr DesignPoint kCrankHintTo = {600, 611, 0, 124};
constexpr DesignPoint kJugDoneTiltMark = {681, 690};

// Tilt: rotation + gain * x per sample; the tray pours below -30 degrees, the jug above 45.
constexpr float kTiltGain = 2.0f;
constexpr float kTrayPour = -30.0f;
constexpr float kJugPour = 45.0f;
constexpr int kHandleDone = 4;  // 1 + three cranks
constexpr float kCrankMinDrag = 10.0f;

// Busy marker: a part that runs this delay for ever ignores further touches.
constexpr double kBusy = 10.0;

}  // namespace snowcone
