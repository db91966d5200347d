#pragma once

#include "engine/base/Geometry.h"

// The blender scene's fixed values, in design units. Points marked "ratio" are multiplied by
// the screen ratio per axis (x by RX, y by RY) before any plain offset is added.

namespace blender {

// --- the step machine --------------------------------------------------------------------
// How long after its event each step is set up.
struct StepAdvance {
    int from, to;
    double after;
};
constexpr StepAdvance kAdvances[] = {
    {1, 2, 1.6},    // the eighth cube landed in the jar
    {2, 3, 1.6},    // the third scoop put into the jar
    {3, 4, 1.6},    // the last piece of the first item landed
    {4, 5, 1.6},    // ... of the second item
    {5, 6, 1.6},    // ... of the third item
    {6, 7, 0.5},    // next tapped with tag 1
    {7, 8, 1.0},    // the yoghurt put in
    {8, 9, 2.0},    // the milk poured
    {9, 10, 0.5},   // next tapped with tag 2
    {10, 10, 0.5},  // a splash: the mixer popup again
};
constexpr double advanceAfter(int from) {
    for (const StepAdvance& a : kAdvances)
        if (a.from == from) return a.after;
    return 0;
}

// The voice slots.
struct Voice {
    int slot;
    const char* file;
};
constexpr Voice kOpeningVoice{1, "empty the ice tray.mp3"};
constexpr Voice kScoopsVoice{2, "add the ice cream scoops.mp3"};
constexpr Voice kPiecesVoice{3, "hmmm add some pieces of fruits.mp3"};
constexpr Voice kThirdItemVoice{4, "Add some more fruit.mp3"};
constexpr Voice kThirdVegetableVoice{4, "Some more.mp3"};
constexpr Voice kSpoonVoices[3] = {
    {5, "And now the ice cream.mp3"}, {6, "Add some ice cream.mp3"}, {7, "Some more.mp3"}};
constexpr Voice kAddInsVoice{0, "to make it more delicious add few items.mp3"};
constexpr Voice kYoghurtVoice{8, "some yogurt.mp3"};
constexpr Voice kMilkChoiceVoice{9, "choose the milk you want.mp3"};
constexpr Voice kMilkVoice{10, "Add some milk.mp3"};
constexpr Voice kMixerVoice{11, "choose your favourite mixture.mp3"};
constexpr Voice kMixedVoice{12, "There we go.mp3"};
constexpr const char* kLidReminder = "don't forget to close the lid.mp3";

// --- the jar -------------------------------------------------------------------------------
constexpr eng::Vec2 kJarAt{549, 559};
constexpr eng::Vec2 kJarShadowAt{163, 16};  // ratio, in the jar
constexpr eng::Vec2 kMilkLevelAt{212, 0};   // ratio, in the jar
constexpr eng::Vec2 kJarLidAt{172, 385};    // ratio, in the jar
constexpr eng::Vec2 kJarForMilk{423, 558};  // ratio: the jar moves there for the milk
constexpr int kJarFrontZ = 100, kMilkLevelZ = 99, kJarLidZ = 101;
// Where cube k (1 to 8) rests in the jar, ratio, in the jar's space.
constexpr eng::Vec2 kCubeTargets[8] = {{224, 62}, {233, 109}, {167, 105}, {190, 121},
                                       {154, 54}, {128, 76},  {104, 57},  {103, 102}};

// --- the tools ------------------------------------------------------------------------------
constexpr eng::Vec2 kBowlHome{180, 452};
constexpr eng::Vec2 kBowlPiecesStart{-820, 460};  // enters to (180, 460)
constexpr eng::Vec2 kBowlPourAt{670, 240};        // ratio x and y, then y + 590 plain
constexpr float kBowlPourLift = 590;
constexpr eng::Vec2 kCubesInBowl[8] = {{249, 146}, {315, 144}, {390, 160}, {325, 191},
                                       {383, 131}, {189, 152}, {433, 150}, {229, 198}};
constexpr eng::Vec2 kIceCreamBowlAt{163, 435};  // ratio
constexpr eng::Vec2 kBowlSlots[3] = {{159.58f, 175.34f}, {238.45f, 140.40f}, {189.53f, 116.44f}};
constexpr eng::Vec2 kIceCreamBowlShadowAt{204, 60};
constexpr eng::Vec2 kSpoonBuiltAt{256, 613};  // ratio
constexpr eng::Vec2 kSpoonHome{256, 452};     // ratio: every return goes here
constexpr eng::Vec2 kSpoonOverJar{540, 625};  // ratio
constexpr eng::Vec2 kScoopOnSpoon{64.65f, 62};
constexpr eng::Vec2 kCarton1Home{109, 558};   // ratio
constexpr eng::Vec2 kCarton2Home{655, 558};   // ratio
constexpr eng::Vec2 kCartonPourAt{621, 808};  // ratio, then y + 80 plain
constexpr float kCartonPourLift = 80;
constexpr eng::Vec2 kYoghurtPlaced{651, 865};  // ratio
constexpr eng::Vec2 kTiltHintAt{232, 791};     // ratio x, ratio y then - 250 plain
constexpr float kTiltHintDrop = 250;

// Drop areas (left, bottom, width, height) from the jar's position (jx, jy).
struct DropArea {
    float dx, dy, w, h;
    eng::Rect at(const eng::Vec2& jar) const { return eng::Rect(jar.x + dx, jar.y + dy, w, h); }
};
constexpr DropArea kBowlDrop{-120, 20, 50, 50};
constexpr DropArea kSpoonDrop{-120, 30, 200, 110};
constexpr DropArea kAddInDrop{-120, 40, 200, 110};
constexpr DropArea kYoghurtDrop{-120, 50, 200, 200};        // also the cartons
constexpr eng::Rect kIceCreamBowlDrop{157, 451, 200, 150};  // ratio origin

// --- the add-in panel -----------------------------------------------------------------------
constexpr const char* kAddInNames[9] = {
    "Choise_Item_In_Jar_1.png", "Choise_Item_In_Jar_2.png", "Choise_Item_In_Jar_3.png",
    "Choise_Item_In_Jar_4.png", "Choise_Item_In_Jar_5.png", "Choise_Item_In_Jar_6.png",
    "Choise_Item_In_Jar_7.png", "Choise_Item_In_Jar_8.png", "Choise_Item_In_Jar_9.png",
};
constexpr float kPanelY = -383, kPanelArrowY = -371, kPanelArrowInset = 40;
constexpr float kPanelSlotDx[3] = {-180, 0, 180};  // from the window's middle
constexpr float kPanelRise = 600;

// --- the mixers -----------------------------------------------------------------------------
struct MixerRow {
    eng::Vec2 mixerAt;        // ratio
    eng::Vec2 handleAt;       // ratio, in the mixer
    eng::Vec2 jarInMixer;     // ratio
    eng::Vec2 milkInJar;      // ratio
    eng::Vec2 lidWaiting;     // ratio
    eng::Vec2 lidJump;        // ratio
    eng::Vec2 milkAfterMask;  // ratio
    eng::Vec2 lidAfterMask;   // ratio
    const char* loop;
};
constexpr MixerRow kMixers[2] = {
    {{411, 566},
     {217, 211},
     {490, 316},
     {212, 1},
     {164, 166},
     {578, 783},
     {607, 507},
     {579, 783},
     "Mixer hand Move.mp3"},
    {{397, 469},
     {114, 74},
     {163, 339},
     {210, 1},
     {123, 444},
     {392, 743},
     {434, 543},
     {405, 832},
     "Mixer.mp3"},
};
constexpr eng::Vec2 kMixerBuiltAt{3800004, 512};
constexpr eng::Vec2 kHandleBuiltAt{216, 212};
constexpr eng::Vec2 kHandleBuiltAnchor{0.5f, 0.16f};
constexpr eng::Vec2 kCrankAnchor{0.488f, 0.19f};
constexpr float kButtonHandleScaleY = 0.4f;
constexpr eng::Vec2 kMilkInReassembledJar{138, 31};
constexpr eng::Vec2 kLidInReassembledJar{136, 342};
constexpr float kJarInMixerScale = 0.7f;

}  // namespace blender
