#pragma once

// The fixed values of the popcorn scene, one row per item. Positions are in the layer's
// 1024 x 768 picture space; those marked "ratio" are multiplied by the ScreenRatio factors.

#include "engine/base/Geometry.h"

namespace popcorn_tables {

struct Point {
    float x, y;
};
inline eng::Vec2 at(const Point& p) {
    return eng::Vec2(p.x, p.y);
}

constexpr int kFlavours = 4;
constexpr int kBoxes = 4;
constexpr int kKernels = 80;
constexpr int kMounds = 3;

// Where sprites wait while unused.
constexpr Point kParked = {100000, 100000};

// The machine's pictures in machineLayer, in the order they are made.
struct MachinePicture {
    const char* file;
    Point at;
    int z;
    float scaleX = 0, scaleY = 0;  // set after the build; 0 keeps the ratio scale
};
constexpr int kMachineSwitch = 1;
constexpr int kVessel = 5;
constexpr int kFrontMirror = 8;
constexpr MachinePicture kMachinePictures[] = {
    {"PV_Stand.png", {272, 215}, 0},           {"PV_Machine_Off.png", {272, 209}, 0},
    {"PV_Back-Mirror.png", {274, 521}, 0},     {"PV_BackPart.png", {275, 508}, 0},
    {"PV_Back-Stand.png", {270, 529}, 0},      {"PV_Vessel_Close.png", {274, 468}, 0},
    {"PV_Vessel_Up part.png", {274, 468}, 10}, {"PV_Front-Stand.png", {279, 526}, 10},
    {"PV_Front-Mirror.png", {274, 521}, 10},   {"PV_FrontPart.png", {272, 437}, 10, 1.19f, 0.94f},
    {"PV_Hood.png", {278, 674}, 10},           {"PV_PopCorn_Text.png", {269, 690}, 10},
};

// The choices on either panel, choice k at k - 1.
constexpr Point kChoiceSlots[4] = {{354, 501}, {690, 501}, {354, 260}, {690, 260}};

// --- flavour, bowl and machine ---------------------------------------------------------
constexpr Point kBackground = {542, 391};
constexpr Point kPlate = {773, 218};
constexpr Point kBowlShadow = {759, 295};
constexpr float kBowlShadowScale = 1.4f;
constexpr Point kBowlStart = {1382, 502};  // just off the right edge
constexpr Point kBowlHome = {772, 270};    // on the plate
constexpr float kBowlLift = 50;            // the bowl sits this far above the finger
constexpr Point kUsedBowl = {519, 542};
constexpr Point kCornPour = {500, 589};
constexpr Point kCornBowlTag = {548, 507};
constexpr Point kCornPourBy = {-50, -30};
// The machine's opening (origin ratio, size unscaled).
constexpr Point kOpening = {393, 512};
constexpr float kOpeningSide = 100;
// The panels: where they start and where they go when they leave.
constexpr Point kFlavourPanelStart = {0, 1024};
constexpr Point kFlavourPanelGone = {0, 5e9f};
constexpr Point kBoxPanelStart = {0, 2000};
constexpr Point kBoxPanelGone = {0, 5e11f};
constexpr Point kPanelBack = {512, 384};
constexpr float kTallPanelBackScaleY = 1.26f;
constexpr Point kPanel = {515, 403};
// The one-way hint from the plate to the opening (ratio).
constexpr Point kHintFrom = {781, 262};
constexpr Point kHintTo = {400, 500};

// --- kernels -------------------------------------------------------------------------------
constexpr Point kKernelStart = {330, 470};
constexpr double kKernelEvery = 0.1;  // kernel i leaves (i + 1) x this after the popping starts
constexpr double kKernelJump = 0.2;
// A jump lands at (x + r mod spanX, y + r mod spanY).
struct Landing {
    Point from;
    unsigned spanX, spanY;
    float height;
};
constexpr Landing kRim = {{290, 445}, 61, 6, 20};
constexpr Landing kFloor = {{180, 290}, 191, 41, 50};

// --- box, spoon and finish ---------------------------------------------------------------
constexpr Point kBoxHolderStart = {1383, 510};  // just off the right edge
constexpr Point kBoxHolderHome = {770, 258};
constexpr Point kBoxInHolder = {10, -10};  // from the holder's centre
constexpr float kMoundLift[kMounds] = {120, 100, 80};
constexpr float kMoundScale[kMounds] = {0.9f, 0.8f, 0.7f};
constexpr Point kSpoonStart = {384, -644};  // below the picture
constexpr Point kSpoonHome = {384, 380};
constexpr Point kSpoonLoad = {-50, 0};  // from the spoon's centre
constexpr float kSpoonLoadRotation = -10;
constexpr Point kSpoonTip = {304, 380};
constexpr float kSpoonTipScale = 0.2f;
constexpr Point kSpoonFromFinger = {-50, 0};
constexpr Point kTipFromFinger = {-80, 0};
constexpr Point kFrontMirrorOpen = {254, 1271};
constexpr Point kFrontMirrorShut = {274, 521};
// Counted hits from which the load shows (the 50th on), and those the pour needs.
constexpr int kLoadFromCount = 49;
constexpr int kPourCount = 50;
// The pour target (unscaled).
constexpr Point kPourTarget = {792, 339};
constexpr float kPourSide = 50;
// The hints of the spoon: a blinking marker over it, a pulsing one over the box (ratio).
constexpr int kSpoonHintTag = 1020;
constexpr Point kSpoonHint = {444, 335};
constexpr int kBoxHintTag = 1021;
constexpr Point kBoxHint = {762, 382};
constexpr Point kCelebration = {384, 512};
// The photo of the filled box.
constexpr int kPhotoWidth = 237;
constexpr int kPhotoHeight = 358;
constexpr const char* kPhotoFile = "itemImage_0.png";
// The end popup.
constexpr Point kEatButton = {356, 12};
constexpr Point kGiftButton = {709, 12};
constexpr Point kCompletePopup = {542, 412};
constexpr float kTallPopupScale = 1.26f;
constexpr Point kEatLabel = {384, 900};  // ratio; it slides in from 1000 to the left

}  // namespace popcorn_tables
