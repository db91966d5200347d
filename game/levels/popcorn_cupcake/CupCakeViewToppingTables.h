#pragma once

// The toppings' and the finish's fixed values, in the layer's picture space unless said.

#include "levels/popcorn_cupcake/CupCakeViewTables.h"

namespace cupcake {

// --- the cupcakes' topping layers, children of each cake -------------------------------------
constexpr const char* kIcingLayerPicture = "Cupcake_ConeItem_1.png";
constexpr const char* kDonutLayerPicture = "Cupcake_Donut_Toping_1.png";
constexpr const char* kFruitLayerPicture = "Cupcake_UseFruits_1.png";
constexpr Point kIcingAnchor{0.5f, 0.2f};
constexpr float kDonutLayerLift = 100;  // above the cake picture's centre
constexpr float kFruitLayerLift = 60;

// --- the stage ------------------------------------------------------------------------------
constexpr Point kShadowOnPlate{-150, -90};  // each cup's move, in the tray's space
constexpr const char* kPlatePicture = "Cupcake_Comman_white_Plate.png";
constexpr int kPlateZ = 4;
constexpr Point kPlate{619, 263.25f};
constexpr double kPlateRise = 0.5;
constexpr float kPanelSwitchLock = 1.5f;
constexpr double kPanelMove = 0.5;
constexpr const char* kToppingsVoice = "let's add some lovely toppings.mp3";

// --- the panels -----------------------------------------------------------------------------
constexpr int kPanels = 4;
constexpr int kIcing = 0, kSprinkles = 1, kFruit = 2, kDonut = 3;
constexpr int kItems = 5;
constexpr int kCopyZ = 12;
constexpr int kShakeStarted = 10;  // the icing layer's tag after the first shake over it
struct PanelRow {
    const char* item;  // "%d" = item + 1
    const char* copy;
    const char* layer;  // the cupcake's picture once put; null: the sprinkles
    const char* voice;  // when the panel comes in; null for none
    Point places[kItems];
};
constexpr PanelRow kPanelRows[kPanels] = {
    {"Cupcake_PanelCone_%d.png",
     "Cupcake_UseCone_%d.png",
     "Cupcake_ConeItem_%d.png",
     "choose your favourite one.mp3",
     {{80, 575.52f}, {80, 469.52f}, {80, 335.52f}, {80, 206.52f}, {80, 87.52f}}},
    {"Cupcake_PanelBottle_%d.png",
     "Cupcake_UseBottle_%d.png",
     nullptr,
     "choose the sprinkler you want to add to your cup cakes.mp3",
     {{90, 567.52f}, {90, 460.52f}, {90, 335.52f}, {90, 206.52f}, {90, 87.52f}}},
    {"Cupcake_FruitsPanel_%d.png",
     "Cupcake_UseFruits_%d.png",
     "Cupcake_UseFruits_%d.png",
     "which fruit would you like to add to your cup cake.mp3",
     {{90, 567.52f}, {90, 460.52f}, {90, 335.52f}, {90, 206.52f}, {90, 87.52f}}},
    {"Cupcake_Donut_Toping_%d.png",
     "Cupcake_Donut_Toping_%d.png",
     "Cupcake_Donut_Toping_%d.png",
     nullptr,
     {{90, 567.52f}, {90, 460.52f}, {90, 335.52f}, {90, 206.52f}, {90, 87.52f}}},
};

// Drop areas, in the cake's space, from the icing layer's position: x offset and size.
struct DropArea {
    float dx, width, height;
};
constexpr DropArea kIcingArea{-50, 100, 50};
constexpr DropArea kSprinkleArea{-80, 100, 50};
constexpr float kSprinkleDrop = 100;   // the shaker's drop point lies this far below
constexpr float kFruitCopyLift = 100;  // fruit and donut copies ride above the finger

// --- putting ----------------------------------------------------------------------------------
constexpr const char* kIcingSound = "Icing cream Put.mp3";
constexpr const char* kShakeSound = "Shake sprinkles.mp3";
constexpr const char* kFruitSound = "Sparkle for Fruit put.mp3";
constexpr double kIcingBurstDelay = 0.2;
constexpr double kIcingGrow = 0.2;
constexpr double kFruitBurstDelay = 0.5;
constexpr double kFruitGrow = 0.5;
constexpr float kFruitJump = 100;
constexpr double kCopyBack = 0.5;  // a put copy shows again after this

// One shake: the shaker's nudge, then two sprinkles from S = Q + kSprinkleStart.
constexpr Point kShakeNudge{10, -10};
constexpr double kShakeOut = 0.1, kShakeBack = 0.2;
constexpr int kSprinklesPerShake = 2;
constexpr Point kSprinkleStart{-30, 130};
constexpr double kSprinkleMinFlight = 0.2, kSprinkleFlightSpan = 0.3;
constexpr const char* kSprinkleFormat = "Cupcake_BottleItem_%d_%d.png";  // shaker, variant
constexpr double kCelebrationGuard = 1000000;  // the mould panel's delay while sprinkling

// Where sprinkles land, in the icing layer's own space.
constexpr int kSprinkleSpots = 86;
constexpr Point kSprinkleSpotTable[kSprinkleSpots] = {
    {37.69f, 50.05f},   {45.66f, 66.05f},   {73.61f, 43.06f},   {93.58f, 44.06f},
    {116.54f, 46.05f},  {135.51f, 43.04f},  {164.46f, 51.03f},  {174.45f, 61.01f},
    {170.45f, 80.98f},  {161.47f, 74.99f},  {149.49f, 62.01f},  {121.53f, 67.02f},
    {93.58f, 63.03f},   {69.62f, 63.03f},   {45.66f, 63.03f},   {31.68f, 65.02f},
    {25.71f, 60.01f},   {22.71f, 75},       {22.71f, 79.98f},   {27.69f, 74.99f},
    {59.63f, 72.99f},   {82.6f, 71.99f},    {97.57f, 72.99f},   {110.55f, 75.99f},
    {129.52f, 77.98f},  {132.51f, 77.98f},  {141.5f, 79.98f},   {154.48f, 82.98f},
    {159.47f, 94.96f},  {148.49f, 101.95f}, {124.53f, 93.96f},  {99.57f, 85.97f},
    {84.59f, 85.97f},   {59.63f, 85.97f},   {41.66f, 88.97f},   {19.7f, 95.96f},
    {26.69f, 113.93f},  {43.66f, 108.93f},  {67.62f, 107.94f},  {86.59f, 106.94f},
    {119.54f, 105.94f}, {154.48f, 108.93f}, {142.5f, 119.92f},  {115.54f, 120.91f},
    {95.58f, 118.92f},  {64.63f, 122.91f},  {52.65f, 122.91f},  {50.65f, 135.89f},
    {64.63f, 137.89f},  {89.58f, 139.88f},  {105.56f, 139.88f}, {121.53f, 143.88f},
    {122.53f, 148.87f}, {110.55f, 149.87f}, {88.59f, 148.87f},  {73.61f, 151.86f},
    {101.57f, 165.84f}, {87.59f, 169.83f},  {-14.67f, 30.43f},  {-3.68f, 25.44f},
    {47.23f, 26.46f},   {48.23f, 32.43f},   {70.19f, 28.44f},   {95.15f, 31.43f},
    {123.11f, 44.41f},  {142.08f, 24.44f},  {125.1f, 80.35f},   {118.12f, 94.33f},
    {119.11f, 108.31f}, {85.17f, 114.3f},   {64.2f, 118.29f},   {66.2f, 108.31f},
    {45.24f, 90.34f},   {41.24f, 83.35f},   {20.28f, 83.35f},   {14.29f, 72.37f},
    {32.26f, 59.39f},   {25.27f, 49.4f},    {57.22f, 58.39f},   {59.21f, 70.37f},
    {61.21f, 81.35f},   {84.17f, 84.35f},   {89.16f, 91.33f},   {97.15f, 82.35f},
    {100.14f, 74.36f},  {93.16f, 101.32f},
};

// --- the panel's next button -----------------------------------------------------------------
constexpr Point kTopNextShown{962.75f, 825.5f};  // y plus 2.6 * I5_Height
constexpr double kTopNextPulse = 0.3;
constexpr float kTopNextPulseLow = 1.16f;
constexpr float kTopNextTapLock = 10.0f;
constexpr double kTopNextSquash = 0.3;
constexpr float kTopNextSquashScale = 0.95f;

// --- the photo and the finish ---------------------------------------------------------------
constexpr int kPhotoWidth = 237, kPhotoHeight = 358;
constexpr Point kPhotoBase{35, 0};  // where the cup's base sits, by its lower-left corner
constexpr int kPhotoCupZ = 10;
constexpr const char* kPhotoFormat = "itemImage_%d.png";  // cup k is number k + 1
constexpr const char* kEatPicture = "img_eat.png";
constexpr const char* kGiftPicture = "img_gift.png";
constexpr const char* kPopupPicture = "Complete_PopupBg.png";
constexpr Point kEatStart{356, 12};
constexpr Point kGiftStart{710, 12};
constexpr Point kPopupPlace{542, 512};
constexpr int kFinishButtonZ = 1000;
constexpr int kPopupZ = 950;
constexpr float kPopupScale = 2;
constexpr double kButtonsRise = 2.0;
constexpr float kButtonsRiseBy = 500;
constexpr double kChoiceBusy = 8.0;
constexpr double kPhaseBurstDelay = 0.1;
constexpr double kEatAfter = 2.0;
constexpr const char* kEatVoice = "lets all enjoy lovely cup cake you made you did a great job.mp3";
constexpr double kGiftButtonsAway = 1.0;
constexpr float kGiftButtonsAwayBy = -1500;
constexpr double kGiftPopupAway = 2.0;
constexpr float kGiftPopupAwayBy = -2500;
constexpr double kGiftFade = 0.5;

}  // namespace cupcake
