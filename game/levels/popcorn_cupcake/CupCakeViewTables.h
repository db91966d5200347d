#pragma once

// The cupcake scene's fixed values, one row per item. Positions are in the layer's
// 1024 x 768 picture space; those marked "ratio" are multiplied by the ScreenRatio factors
// per axis, the others are used as they stand.

#include <cstdint>

namespace cupcake {

struct Point {
    float x, y;
};

// --- the frame -----------------------------------------------------------------------------
constexpr const char* kScreenName = "HearthCandleCookery : CupCakeView";
constexpr const char* kBackgroundPicture = "Cupcake_BG1.png";
constexpr Point kBackground{542.75f, 382};
constexpr Point kParking{100000, 100000};
constexpr const char* kHandPicture = "Common_Indication_Hand.png";
constexpr const char* kMarkerPicture = "Common_Indication_Round.png";
constexpr const char* kTopNextPicture = "inner_next.png";
constexpr float kTopNextParkedX = -6000000;  // plain, added to the window width
constexpr float kTopNextFromTop = 60;        // plain, below the window height
constexpr float kOvenBackgroundTallScale = 1.7f;

constexpr int kHintMarkerZ = 9;
constexpr int kToolZ = 10;
constexpr int kHintHandZ = 11;
constexpr int kTopButtonZ = 100;

constexpr double kStartVocalDelay = 1.0;
constexpr double kKeyBackDelay = 3.0;
constexpr double kFirstToolDelay = 3.0;  // after the opening voice, under the key "toolset"
constexpr double kToolHintDelay = 0.5;   // after setTool, under the key "Indi"
constexpr const char* kFirstToolKey = "toolset";
constexpr const char* kToolHintKey = "Indi";
constexpr double kHintPulse = 0.3;
constexpr float kHintPulseLow = 0.8f;
constexpr const char* kOpeningVoice = "let's make some delicious cup cakes.mp3";

// --- the bowl and the tools ----------------------------------------------------------------
constexpr int kBowlLayers = 12;
constexpr int kBowlOffsetX = 60;             // plain, taken off x after the ratio
constexpr Point kBowl{573.9f, 340.07f};      // ratio
constexpr float kBowlFrontY = 235.07f;       // ratio: layer 0, drawn over the contents
constexpr int kBowlFront = 0, kBowlTop = 2;  // the layers drawn over the others
constexpr int kBowlFrontZ = 4, kBowlTopZ = 5;
constexpr int kDryHeap = 3, kWater = 4, kYolk = 6, kLastBatter = 5;
constexpr int kFirstHiddenLayer = 5;
constexpr const char* kBowlPictureFormat = "Cupcake_Bowl_%d.png";

constexpr int kTools = 5;
constexpr int kFlour = 0, kSugar = 1, kJug = 2, kEgg = 3, kMixer = 4;
constexpr int kStirring = 10;                 // heldTool while the mixer stirs
constexpr Point kToolHome{873.41f, 351.05f};  // ratio
constexpr float kToolSlide = 1500;            // plain: parked this far right of home
constexpr double kToolSlideTime = 0.5;
constexpr float kToolLock = 0.7f;
struct ToolRow {
    const char* resting;
    const char* dragged;
    const char* voice;  // when it comes in; null for none
};
constexpr ToolRow kToolRows[kTools] = {
    {"Cupcake_Flour.png", "Cupcake_Flour_Move.png", "add some flour into the bowl.mp3"},
    {"Cupcake_Sugar.png", "Cupcake_Sugar_Move.png", "add some sugar into the bowl.mp3"},
    {"Cupcake_WaterJug.png", "Cupcake_WaterJug_Move.png", nullptr},
    {"Cupcake_EGG.png", "Cupcake_EGG_Move.png", "pick the egg and crack it into a bowl.mp3"},
    {"Cupcake_Mixer_1.png", "Cupcake_Mixer_1_Move.png", "bit the mixture properly.mp3"},
};
constexpr Point kDropPoint{528.97f, 615.62f};  // ratio: hint 1, above the bowl
constexpr float kEggLift = 60;                 // plain, with isIphone5

// The pouring and mixing pictures, all transparent until used.
constexpr Point kPour{792.54f, 570.73f};  // ratio: flour and sugar
constexpr Point kPourParticle{22.25f, 210.45f};
constexpr Point kJugPour{737.63f, 552.72f};  // ratio
constexpr int kJugPourZ = 6;
constexpr Point kWaterFlow{540.95f, 453.89f};      // ratio
constexpr Point kEggPicture{526.98f, 561.71f};     // ratio
constexpr Point kStirringMixer{538.96f, 465.87f};  // ratio
constexpr double kWaterFrame = 0.1;
constexpr double kJugFrame = 0.25;
constexpr int kJugFrames = 6;

// What a drop does to the bowl and how long the pour lasts.
constexpr float kPourLock = 3.0f;
constexpr double kHeapDelay = 1.0;
struct PourRow {
    double heapTime;
    float heapScale;
    double pourTime;  // until the completion
};
constexpr PourRow kFlourPour{1.5, 0.6f, 2.0};
constexpr PourRow kSugarPour{1.0, 0.8f, 1.0};
constexpr double kWaterDelay = 0.5;
constexpr double kWaterRise = 1.0;

// The egg: its tag counts the taps from 1; picture n of "Cupcake_EGG_%d.png" per tap.
constexpr const char* kEggPictureFormat = "Cupcake_EGG_%d.png";
constexpr int kEggCracked = 3;  // the tag at the second tap
constexpr int kEggYolkPicture = 4;
constexpr float kEggTapLock = 0.5f;
constexpr float kEggLastTapLock = 1.0f;
constexpr double kEggSquash = 0.2;
constexpr float kEggSquashScale = 0.95f;
constexpr double kYolkFade = 0.1;

// The mixer: its tag counts the strokes from 1; the ninth ends the stirring.
constexpr int kStrokes = 9;
constexpr float kStirMinX = 500, kStirMaxX = 735;  // plain, less bowlOffsetX
constexpr float kStrokeMinY = 479.84f;             // the finger must be strictly above
constexpr double kBatterFade = 0.8;
constexpr double kStrokeRest = 1.0;
constexpr float kLastStrokeLock = 5.0f;
// The layers a stroke fades out and in, by the tag before the stroke; -1 for none.
struct StrokeRow {
    int fadeOut, fadeIn;
};
constexpr StrokeRow kStrokeRows[kStrokes - 1] = {
    {6, 7}, {7, 8}, {8, 9}, {9, 10}, {-1, -1}, {10, 11}, {-1, -1}, {11, 5},
};

// --- the tray, the cups and the moulds ----------------------------------------------------
constexpr const char* kTrayPicture = "Cupcake_Tray_1.png";
constexpr const char* kTrayBasePicture = "Cupcake_Tray_0.png";
constexpr Point kTrayStart{2102.75f, 250};
constexpr float kTraySlide = 1500;
constexpr int kCups = 2;
// Each cup's parts, in the order of its list.
constexpr int kShadow = 0, kCake = 1, kMouldBack = 2, kMouldFront = 3, kCupParts = 4;
constexpr const char* kShadowPicture = "Cupcake_CupShadow.png";
constexpr const char* kRawCakePicture = "Cupcake_CakeBaking_1.png";
constexpr const char* kMouldPictureFormat = "Cupcake_CupPlate_%d_%d.png";  // mould, 0 back 1 front
constexpr Point kShadowInTray[kCups] = {{387.62f, 244.64f}, {624.23f, 244.64f}};
constexpr Point kCakeInShadow{-48, 50};   // from the shadow picture's centre
constexpr Point kMouldInShadow{-48, 45};  // from the shadow picture's centre
constexpr float kRawCakeScale = 0.8f;
constexpr int kCakeZ = 3, kMouldBackZ = 2, kMouldFrontZ = 3;
constexpr int kFilled = 1;  // a cake's tag once piped

constexpr const char* kPanelPicture = "Cupcake_Common_BottomPanel.png";
constexpr float kPanelParkedX = -1000;
constexpr float kPanelShownX = 149;
constexpr float kPanelY = 429;  // minus 3 * I5_Height
constexpr int kPanelZ = 5;
constexpr int kMoulds = 5;
constexpr const char* kMouldCupFormat = "Cupcake_PanelCup_%d.png";
constexpr const char* kMouldCupHeldFormat = "Cupcake_PanelCup_%d_move.png";
constexpr Point kMouldHomes[kMoulds] = {
    {97, 567.52f}, {97, 444.52f}, {97, 317.52f}, {97, 197.52f}, {97, 73.52f},
};
constexpr int kMouldHeldZ = 10;
constexpr int kMouldHomeZ = 5;
constexpr double kRippleStep = 0.1;  // the column's pulse: one cup after the other
constexpr double kRipplePulse = 0.2;
constexpr float kRippleScale = 0.95f;
constexpr float kPlateLock = 1.5f;
constexpr double kPlateSlide = 1.0;
constexpr float kBothMouldsLock = 2.0f;
constexpr double kBagComesAfter = 0.5;
constexpr double kPanelSink = 1.0;
constexpr float kPanelSinkBy = 1000;  // plus 2.6 * I5_Height

// The piping bag and its four inner pictures, in list order.
constexpr int kBagParts = 5;
constexpr const char* kBagPictures[kBagParts] = {
    "Cupcake_Injection_0.png", "Cupcake_Injection_2.png", "Cupcake_Injection_3.png",
    "Cupcake_Injection_1.png", "Cupcake_Injection_4.png",
};
constexpr Point kBagStart{2327.48f, 563.7f};
constexpr Point kBagRest{827.48f, 563.7f};  // ratio in hint 13, plain as the way home
constexpr float kBagRotation = 45;
constexpr int kBagZ = 5;
constexpr int kBagHeld = 10;  // the bag's tag while it follows the finger
constexpr int kBagResting = 1;
constexpr uint8_t kBagSnapped = 254;       // its opacity over a cup
constexpr Point kBagSnapOffset{-25, -45};  // plus half the bag's height on each axis
constexpr float kBagSnapLock = 0.2f;
constexpr float kPipingLock = 2.0f;
constexpr double kPipingTime = 1.0;
constexpr float kPipingRise = 50;
constexpr float kBagPressBy = -35;  // inner pictures 2 and 4, per fill
constexpr double kLeaveDelay = 1.5;
constexpr double kLeaveTime = 0.5;
constexpr float kTrayDrop = -2000;

// --- dragging home --------------------------------------------------------------------------
constexpr float kHomeLock = 0.5f;
constexpr double kHomeTime = 0.45;

// --- the hint hand's motions ----------------------------------------------------------------
constexpr float kHintLift = 50;           // hints 4 and 9: above the item
constexpr float kStirHintSwing = 100;     // hint 4
constexpr Point kPipeHintStep{-50, -50};  // hint 6
constexpr float kTrayHintRise = 150;      // hint 9
constexpr float kBagHintPulseLow = 0.9f;  // hint 13
constexpr Point kUnfilledMarkers[kCups] = {{474, 307}, {720.25f, 309.5f}};  // ratio, hint 14
constexpr float kUnfilledMarkerLift = 80;                                   // plain
constexpr float kFruitMarkerLift = 50;  // hint 7 on the fruit panel

// --- voices and sounds ------------------------------------------------------------------------
constexpr const char* kMouldVoice = "choose the color of the mold for the cupcake.mp3";
constexpr const char* kBagVoice = "pour the mixture into the bowl.mp3";
constexpr const char* kOtherCupVoice = "add some more mixture into the other bowl.mp3";
constexpr const char* kFlourSound = "Flour Pour in Bowl.mp3";
constexpr const char* kWaterSound = "Water pour.mp3";
constexpr const char* kEggCrackSound = "Egg Crack.mp3";
constexpr const char* kYolkSound = "Egg Yolk Fall in Bowl.mp3";
constexpr const char* kStirSound = "Stir in.mp3";
constexpr const char* kPipingSound = "Mixture push in mold.mp3";

}  // namespace cupcake
