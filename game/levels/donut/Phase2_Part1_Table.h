#pragma once

// The batter scene's layout and the rows of its ten tools. Places are Spots (design units
// scaled, then window units added); offsets and sizes are window units.

#include "engine/base/Geometry.h"
#include "levels/donut/DonutLayout.h"

namespace batter {

constexpr int kTools = 10;
// Tag of a tool that has been dropped into a bowl: it can no longer be picked up.
constexpr int kInBowl = 768;
// Tag of the butter and of an egg once used up.
constexpr int kUsedUp = 2;

// What a tool leaves on the table while it is in hand: made clear at the pick-up, shown again
// when the tool flies home.
enum class TableCopy {
    None,
    SaltBottle,  // item 3 and its shadow
    Item,        // item index + 3; the tool itself goes clear when the copy comes back
    OwnShadow,   // the tool's own shadow
};

// What fades in inside a bowl at an accepted drop.
enum class Content { None, BrownSugar, Flour, Salt, Sugar };

// What else an accepted drop starts.
enum class Cue {
    None,
    TapInBowl,      // butter and eggs: the round marker and the tap hand over the bowl
    MilkTilt,       // the rotate indication and the accelerometer
    ChocolateTaps,  // the tap hand by the bottle, which waits at opacity 254
};

struct ToolRow {
    const char* itemPicture;
    Spot itemHome;
    const char* toolPicture;
    Spot toolHome;
    int toolZ;
    eng::Vec2 dragOffset;  // added to the touch point while the tool is dragged
    int restZ;             // z-order once the tool is home again
    TableCopy copy;
    const char* voice;  // its first-pick voice, tap_Vocal(index + 1)
    // The accepted drop.
    bool moved;  // a 0.2 s move to the target, else placed there at once
    Spot target;
    float rotation;  // set at the drop
    int emitter;     // index into kEmitters, -1 for none
    float emitterDelay;
    const char* sound;    // null for none
    float soundLength;    // > 0: a SoundAction of that length on the layer; 0: played at once
    float loadFadeDelay;  // < 0 without a load; else the load fades out in 1.5 s after it
    Content content;
    float contentDelay;  // the content fades in over 1.5 s after it
    Cue cue;
    double homeAfter;  // < 0: stays in the bowl; else the 0.45 s move home after it
    int stage;         // the stage checked after the drop, 0 for none
    double checkDelay;
};

constexpr Spot kSpoonDrop{362, 510};
constexpr Spot kSaltDrop{412, 510};
constexpr Spot kPinkBowlDrop{288, 471};
constexpr Spot kBottleDrop{506, 479, -30, 0};
constexpr Spot kSugarSpoonDrop{506, 459, 0, 50};
constexpr eng::Vec2 kHandOffset(-80, 10);

// clang-format off
constexpr ToolRow kToolRows[kTools] = {
    {"L4_1_Bluse_Bowl.png", {341, 359, 0, -60}, "L1_1_spoon.png", {507, 873}, 10, {-90, -60}, 5,
     TableCopy::None, "some brown sugar.mp3",
     false, kSpoonDrop, 0, 0, 0, "sugar pour.mp3", 1.41f, 0.1f, Content::BrownSugar, 0, Cue::None,
     2.0, 1, 4.0},
    {"L2_1_buwl.png", {454, 755}, "L1_1_filour-spoon.png", {294, 904}, 10, {-150, -40}, 5,
     TableCopy::None, "add some flour.mp3",
     false, kSpoonDrop, 0, 1, 0, "flour pour.mp3", 1.41f, 0.1f, Content::Flour, 0, Cue::None,
     2.0, 1, 4.0},
    {"L4_1_fulour-bix.png", {165, 755, 25, 0}, "L1_1_botel.png", {668, 661}, 10, {0, 90}, 5,
     TableCopy::SaltBottle, "Salt to taste.mp3",
     false, kSaltDrop, -90, 2, 0, "sugar pour.mp3", 1.41f, -1, Content::Salt, 0, Cue::None,
     2.0, 1, 4.0},
    {"L1_1_botel.png", {668, 661}, "Main_butter.png", {219, 782}, 10, kHandOffset, 5,
     TableCopy::Item, "Take a butter slab and cut it into pices.mp3",
     true, kPinkBowlDrop, 0, -1, 0, nullptr, 0, -1, Content::None, 0, Cue::TapInBowl,
     -1, 0, 0},
    {"L1_USed_platt.png", {207, 766}, "Used_Egg-1.png", {560, 826}, 10, kHandOffset, 5,
     TableCopy::Item, "Break the eggs.mp3",
     true, kPinkBowlDrop, 0, -1, 0, nullptr, 0, -1, Content::None, 0, Cue::TapInBowl,
     -1, 0, 0},
    {"L1_USed_platt.png", {588, 751}, "Used_Egg-1.png", {623, 762}, 10, kHandOffset, 5,
     TableCopy::Item, "Break the eggs.mp3",
     true, kPinkBowlDrop, 0, -1, 0, nullptr, 0, -1, Content::None, 0, Cue::TapInBowl,
     -1, 0, 0},
    {"Main_butter.png", {219, 782}, "Used_Egg-1.png", {559, 701}, 10, kHandOffset, 5,
     TableCopy::Item, "Break the eggs.mp3",
     true, kPinkBowlDrop, 0, -1, 0, nullptr, 0, -1, Content::None, 0, Cue::TapInBowl,
     -1, 0, 0},
    {"Panle_Egg-2.png", {560, 826}, "L1_1_milk.png", {507, 873}, 6, kHandOffset, 5,
     TableCopy::OwnShadow, "Pour some milk.mp3",
     true, kBottleDrop, 0, -1, 0, nullptr, 0, -1, Content::None, 0, Cue::MilkTilt,
     -1, 3, 3.0},
    {"Panle_Egg-2.png", {623, 762}, "L1_1_Suger_spoon.png", {294, 904}, 9, kHandOffset, 7,
     TableCopy::None, "Make it litle sweet.mp3",
     true, kSugarSpoonDrop, 0, 3, 0.2f, "sugar pour.mp3", 0, 0.3f, Content::Sugar, 0.2f, Cue::None,
     2.2, 3, 3.0},
    {"Panle_Egg-2.png", {559, 701}, "L1_1_choco_botale.png", {668, 661}, 10, kHandOffset, 7,
     TableCopy::OwnShadow, "Pour some chocolate syrup.mp3",
     true, kBottleDrop, -90, -1, 0, nullptr, 0, -1, Content::None, 0, Cue::ChocolateTaps,
     -1, 3, 3.0},
};
// clang-format on

// Indexes of the tools by role.
constexpr int kSaltTool = 2, kButterTool = 3, kFirstEgg = 4, kLastEgg = 6;
constexpr int kMilkTool = 7, kSugarTool = 8, kChocolateTool = 9;

// The drop rectangle: a tool whose box meets it is taken by the bowl.
constexpr SpotRect kDropRect{{314, 360}, 200, 100};

// The four powder emitters, by the kToolRows emitter index.
struct EmitterRow {
    const char* plist;
    Spot place;
};
constexpr EmitterRow kEmitters[] = {
    {"FLourparti.plist", {285, 430}},
    {"FLourparti.plist", {214, 424}},
    {"saultParti.plist", {277, 488}},
    {"FLourparti.plist", {402, 414, 0, 50}},
};

struct PictureAt {
    const char* picture;
    Spot place;
};

// Brown sugar in the blue bowl, four heaps.
constexpr PictureAt kBrownSugarHeaps[] = {
    {"Bowl_Inner_Part_1_1.png", {271, 450, 0, -60}},
    {"Bowl_Inner_Part_1_2.png", {190, 435, 0, -60}},
    {"Bowl_Inner_Part_1_1.png", {220, 344, 0, -60}},
    {"Bowl_Inner_Part_1_1.png", {333, 343, 0, -60}},
};
// The yolks that land in the pink bowl, one per egg (tools 4 to 6).
constexpr PictureAt kYolks[] = {
    {"Egg_Inner_Part_6.png", {305, 353}},
    {"Egg_Inner_Part_6.png", {447, 393}},
    {"Egg_Inner_Part_6.png", {359, 495}},
};
// The butter pieces in the pink bowl, in the order they are cut.
constexpr PictureAt kButterPieces[] = {
    {"Butter_used_1.png", {278, 292}},
    {"Butter_used_2.png", {361, 521}},
    {"Butter_used_3.png", {309, 435, 0, -60}},
    {"Butter_used_4.png", {451, 412}},
};
// The slab after cuts 1 to 3; the fourth cut makes it vanish.
constexpr const char* kButterSlabs[] = {"Butter_used_butter 2.png", "Butter_used_butter-3.png",
                                        "Butter_used_butter-4.png"};

constexpr Spot kRoundHintAtBowl{304, 375};
constexpr Spot kTapHintAtBowl{302, 459};
constexpr Spot kTapHintAtChocolate{525, 473};

// Stage checks: a stage-1 check 4 s after a dry drop, stage 2 1.5 s after a cut or a break,
// stage 3 after the drops (3 s), the milk (3 s) and the second chocolate tap (1.5 s).
constexpr double kTapCheckDelay = 1.5;
constexpr double kMilkCheckDelay = 3.0;
// Move_Bowl_Item follows a stage-3 check after a drop by 0.5 s, after the milk or the
// chocolate by 1 s.
constexpr double kBowlMoveAfterDrop = 0.5;
constexpr double kBowlMoveAfterPour = 1.0;
constexpr eng::Vec2 kBowlLift(10, 210);

// --- blending -------------------------------------------------------------------------

// The tip test areas (window units from a scaled origin).
constexpr SpotRect kBlenderArea{{190, 328, 30, 200}, 300, 333};
constexpr SpotRect kSpoonSoundArea{{190, 328, 0, 200}, 340, 333};
constexpr SpotRect kSpoonCountArea{{190, 328, 30, 170}, 300, 333};

// The blend stages, kept in the spinning blender head's tag.
constexpr int kPassOne = 10, kWaitingForPour = 20, kPassTwo = 30;
constexpr int kPassOneEnd = 180, kPassTwoEnd = 450;

// What a counted event does when the counter reaches `count` + 1 in `stage`.
struct BlendStep {
    int stage;
    int count;  // the counter's value before the event
    const char* batter;
    bool revealBatter;  // the batter shows and the loose contents of the bowl go
    int nextStage;
};
constexpr BlendStep kBlendSteps[] = {
    {kPassOne, 49, "Animaiont_GrIder_1.png", true, kPassOne},
    {kPassOne, 99, "Animaiont_GrIder_2.png", false, kPassOne},
    {kPassOne, 149, "Animaiont_GrIder_3.png", false, kPassOne},
    {kPassOne, 179, "Animaiont_GrIder_4.png", false, kWaitingForPour},
    {kPassTwo, 249, "Animaiont_GrIder_6.png", false, kPassTwo},
    {kPassTwo, 359, "Animaiont_GrIder_7.png", false, kPassTwo},
    {kPassTwo, 449, "Animaiont_GrIder_8.png", false, kPassTwo},
};

}  // namespace batter
