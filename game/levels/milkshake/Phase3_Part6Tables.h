#pragma once

#include "engine/base/Geometry.h"

// The serving scene's fixed values, in design units. Points marked "ratio" are multiplied by
// the screen ratio per axis (x by RX, y by RY) before any plain lift is added; "plain" points
// are used as they stand.

namespace serving {

constexpr int kGlasses = 6;
constexpr int kCreams = 10;
constexpr int kCreamsAPage = 5;
constexpr int kCheckPoints = 77;
constexpr int kSlots = 20;

// The lift added to most y values after the ratio.
constexpr float kLift = 139;

// --- glasses ---------------------------------------------------------------------------
struct GlassRow {
    eng::Vec2 panelSlot;  // ratio: where it waits in the glass panel
    eng::Vec2 place;      // plain: where it stands once chosen
    eng::Vec2 pourStart;  // ratio, + kLift on y: the drink's start and end while it pours
    eng::Vec2 pourEnd;
    eng::Vec2 afterPour;  // ratio: the move of the glass, its front and the drink after it
    eng::Vec2 creamAt;    // ratio, + kLift on y: the cream's place
    float creamScale;     // the cream's scale; 0 keeps the one it was made with
    eng::Vec2 bakeShift;  // the baked cream's cut is moved by this and scaled by bakeScale,
    float bakeScale;      // close to the inverse of the cream's scale
};
constexpr GlassRow kGlassRows[kGlasses] = {
    {{234, 512}, {214, 581}, {226, 254}, {251, 453}, {200, -50}, {424, 603}, 0, {0, 0}, 1},
    {{534, 512}, {214, 581}, {265, 278}, {251, 486}, {200, -50}, {428, 594}, 0, {0, 0}, 1},
    {{234, 512}, {214, 581}, {254, 306}, {250, 440}, {200, -50}, {427, 559}, 1.2f, {6, 7}, 0.835f},
    {{534, 512},
     {214, 581},
     {262, 299},
     {247, 471},
     {200, -50},
     {425, 598},
     0.9f,
     {-7, -8},
     1.102f},
    {{234, 512},
     {306, 641},
     {274, 225},
     {286, 450},
     {110, -113},
     {367, 562},
     0.9f,
     {1.5f, -5},
     1.103f},
    {{534, 512},
     {214, 581},
     {248, 304},
     {248, 425},
     {200, -50},
     {425, 570},
     1.25f,
     {8, 10},
     0.802f},
};
constexpr const GlassRow& glassRow(int n) {
    return kGlassRows[(n >= 1 && n <= kGlasses ? n : 1) - 1];
}
// Glass n's shadow, a child of the glass, stands this far right of its centre and this high;
// the fifth glass's stands 70 further left.
constexpr float kShadowRight = 15, kShadowY = 30, kFifthShadowLeft = 70;
constexpr float kGlassPanelScale = 0.8f;
constexpr eng::Vec2 kGlassPrevAt{70, 40};     // ratio; x plain, y above the window's middle
constexpr float kGlassNextInset = 40;         // the next arrow's x from the right edge
constexpr eng::Vec2 kChoiceBurstAt{-100, 0};  // from the window's centre

// --- the jar and the pour --------------------------------------------------------------
constexpr float kOffRight = 1000;      // plain: the jar waits this far right
constexpr eng::Vec2 kJarAt{505, 747};  // ratio, + kLift
constexpr eng::Vec2 kJarJuiceAt{504, 772};
constexpr eng::Vec2 kJarJuicePoured{484, 760};
constexpr float kJarScale = 0.7f;
constexpr float kPourAngle = -60;  // past it (strictly) the jar pours
constexpr float kTiltGain = 10, kTippingGain = 2;
constexpr eng::Vec2 kTiltHintAt{230, 869};
constexpr eng::Vec2 kStreamAt{323, 662};  // ratio, + kLift
constexpr float kStreamRise = 30;
constexpr eng::Vec2 kPourBurstAt{-50, 50};  // from the window's centre

// The colour of the pouring drink by juice 1 to 9; black for any other.
constexpr eng::Color3B kJuiceColours[9] = {
    {140, 219, 90}, {227, 200, 103}, {5, 61, 176},    {126, 10, 129}, {36, 210, 98},
    {248, 79, 21},  {216, 154, 80},  {229, 111, 119}, {223, 79, 119},
};
constexpr eng::Color3B juiceColour(int juice) {
    return juice >= 1 && juice <= 9 ? kJuiceColours[juice - 1] : eng::Color3B(0, 0, 0);
}

// --- the cream ---------------------------------------------------------------------------
constexpr float kTubStep = 124, kTubLeft = 15, kTubY = 135, kTubRaise = 80;
constexpr float kTubScale = 0.4f, kTubPressed = 0.35f;
constexpr float kPanelY = 215;            // ratio: the bottom panels' row
constexpr float kArrowInset = 30;         // the bottom panels' arrows from each edge
constexpr eng::Vec2 kBagRest{720, 520};   // ratio: after a choice
constexpr eng::Vec2 kBagLetGo{720, 720};  // ratio: after every release
constexpr float kStampScale = 0.1f;       // the brush that carries the marker test
constexpr float kMarkerScale = 0.5f;
constexpr unsigned char kGuideOpacity = 50;
// Stamps inside this rectangle (corner ratio + kLift; size plain) make the piping sound.
constexpr eng::Vec2 kDrawSoundCorner{321, 530};
constexpr float kDrawSoundW = 230, kDrawSoundH = 200;

// The check points, in the cream picture's own space, in creation order.
constexpr eng::Vec2 kCheckPointsAt[kCheckPoints] = {
    {133, 205.5}, {114, 191.5}, {96, 178.5},  {82, 159.5},  {76, 136.5},  {61, 119.5},
    {40, 111.5},  {21, 96.5},   {9, 76.5},    {8, 54.5},    {31, 52.5},   {48, 40.5},
    {45, 9.5},    {59, 25.5},   {82, 28.5},   {103, 15.5},  {122, 24.5},  {145, 8.5},
    {140, 25.5},  {154, 26.5},  {173, 30.5},  {188, 33.5},  {209, 37.5},  {227, 46.5},
    {242, 30.5},  {248, 51.5},  {240, 68.5},  {232, 87.5},  {219, 105.5}, {203, 118.5},
    {192, 139.5}, {178, 158.5}, {159, 170.5}, {138, 183.5}, {123, 169.5}, {106, 154.5},
    {101, 135.5}, {89, 116.5},  {74, 103.5},  {54, 93.5},   {36, 82.5},   {30, 68.5},
    {54, 60.5},   {65, 77.5},   {86, 86.5},   {103, 100.5}, {116, 120.5}, {124, 139.5},
    {144, 158.5}, {164, 143.5}, {146, 134.5}, {136, 114.5}, {123, 96.5},  {106, 79.5},
    {85, 67.5},   {73, 49.5},   {97, 46.5},   {116, 61.5},  {132, 77.5},  {147, 94.5},
    {161, 115.5}, {179, 125.5}, {189, 104.5}, {170, 93.5},  {158, 77.5},  {143, 59.5},
    {119, 43.5},  {145, 44.5},  {165, 50.5},  {178, 68.5},  {191, 83.5},  {208, 89.5},
    {214, 77.5},  {219, 62.5},  {195, 62.5},  {199, 54.5},  {182, 51.5},
};

// --- decoration --------------------------------------------------------------------------
// Panel kinds 1 to 4, shown at steps 3 to 6.
struct PanelKind {
    const char* item;     // the item picture in its slot, by item number
    const char* onGlass;  // the picture placed over the glass
    int items;
    int aPage;
    const char* voice;  // when an item is placed
    int voiceSlot;      // 0: a chance of 1 in 4 each time, no once-flag
};
constexpr PanelKind kPanelKinds[4] = {
    {"Common_Decoration_fruit_%d.png", "Common_Decoration_fruit_%d.png", 10, 4, "hmm so clever.mp3",
     0},
    {"Common_Decoration_candy_%d.png", "Common_Decoration_candy_%d.png", 12, 4, "i love it.mp3", 0},
    {"Pipe_%d.png", "Pipe_%d copy.png", 10, 5, "yummy.mp3", 6},
    {"Common_Decoration_stikers_%d.png", "Common_Decoration_stikers_%d.png", 8, 4, "tasty.mp3", 5},
};
constexpr int kFruitPanel = 1, kToppingPanel = 2, kStrawPanel = 3, kStickerPanel = 4;
constexpr float kSlotStep = 150, kStrawStep = 130, kSlotStartY = 15, kSlotRise = 200;
constexpr float kStrawSlotScale = 0.3f;
constexpr float kPanelDip = 200;
constexpr float kStrawRight = 50;  // from the cream's x; glasses 3 and 6 another 50

// The voice of each step as it begins; step 6 has none.
struct StepVoice {
    int step;
    int slot;
    const char* file;
};
constexpr StepVoice kStepVoices[] = {
    {2, 2, "let's put the fluffy cream on it.mp3"},
    {3, 3, "what do you think about some fresh fruits.mp3"},
    {4, 4, "choose some more toppings.mp3"},
    {5, 7, "choose a nice stick.mp3"},
};

// The confetti of the eat choice, drawn uniformly.
constexpr const char* kConfetti[] = {
    "Common_Decoration_candy_5.png",    "Common_Decoration_fruit_10.png",
    "Common_Decoration_sparkles_3.png", "Common_Decoration_sparkles_5.png",
    "Common_Decoration_stikers_6.png",  "Common_Decoration_stikers_5.png",
    "Common_Decoration_sparkles_9.png", "Common_Decoration_fruit_5.png",
    "Common_Decoration_candy_3.png",    "Common_Decoration_candy_10.png",
};

// --- eat mode ----------------------------------------------------------------------------
constexpr eng::Vec2 kEatLabelAt{384, 641};  // ratio
constexpr float kDrinkFloor = 200;          // below it the drink hides and the cream ends it
constexpr float kBiteTolerance = 5;         // a move farther than this from the anchor unarms
constexpr int kEatBrushes = 3;

}  // namespace serving
