#pragma once

// The oven's fixed values. Positions are in the oven group's space, which stands at the
// layer's origin while the oven is in use; "ratio" as in CupCakeViewTables.h.

#include <cstdint>

#include "levels/popcorn_cupcake/CupCakeViewTables.h"

namespace cupcake {

constexpr int kOvenGroupZ = 5;
constexpr float kOvenAway = 1500;  // the group's x outside the oven stage
constexpr const char* kOvenBackgroundPicture = "Cupcake_bg_ovan.png";
constexpr int kOvenBackgroundZ = 1;

// The oven's parts, in list order; every picture is "Cupcake_Oven_<picture>_0.png".
constexpr int kOvenParts = 7;
constexpr int kOvenBody = 0, kOpenButton = 1, kCloseButton = 2, kHeater = 3, kDoor = 4,
              kTemperatureKnob = 5, kTimerKnob = 6;
struct OvenPartRow {
    int picture;
    Point place;
    bool ratio;  // whether the place takes the ScreenRatio factors
    int z;
    uint8_t opacity;  // after the build: 255 usable, 254 not yet
};
constexpr OvenPartRow kOvenPartRows[kOvenParts] = {
    {1, {520, 475}, false, 1, 255},        {2, {391.26f, 709.47f}, true, 2, 255},
    {3, {468.13f, 707.47f}, true, 3, 254}, {4, {510, 402.02f}, true, 4, 0},
    {5, {544, 311.01f}, true, 5, 255},     {6, {310, 500.03f}, true, 6, 254},
    {6, {730, 500.03f}, true, 5, 254},
};
constexpr const char* kOvenPartFormat = "Cupcake_Oven_%d_%d.png";  // part picture, state

constexpr uint8_t kUsable = 255;
constexpr uint8_t kSpent = 254;
constexpr int kBaked = 10;  // the tray's tag once the cakes are baked

// The tray in the oven group.
constexpr int kTrayInOvenZ = 10;
constexpr Point kTrayUnderOven{550.25f, -500};
constexpr Point kTrayInFront{550.25f, 170};
constexpr Point kTrayInside{522.75f, 367};
constexpr float kTrayInsideScale = 0.5f;
constexpr int kTrayBehindDoorZ = 1;
constexpr double kTrayMove = 0.5;

// The door's frames ("Cupcake_Oven_5_<n>.png"), 0.1 s each.
constexpr double kDoorFrame = 0.1;
constexpr int kDoorOpening[3] = {1, 2, 3};
constexpr int kDoorClosing[3] = {2, 1, 0};

constexpr float kOvenStartLock = 1.5f;
constexpr float kOvenTapLock = 1.0f;
constexpr float kKnobSetLock = 0.5f;
constexpr float kBakingLock = 6.0f;
constexpr double kKnobTurn = 0.4;
// Knob angles: base + span * r / 2^32 degrees, r a fresh 32-bit random number.
constexpr float kTemperatureBase = 30, kTemperatureSpan = 60;
constexpr float kTimerBase = 40, kTimerSpan = 50;
constexpr double kHeaterOff = 0.5;

// The baking sequence on the heater: after a delay, five fades, each followed by its step.
constexpr double kBakingDelay = 0.5;
constexpr double kBakingFade = 1.0;
struct BakingRow {
    uint8_t fadeTo;
    int heaterPicture;  // "Cupcake_Oven_4_<n>.png" after the fade; -1 unchanged
    int cakePicture;    // "Cupcake_CakeBaking_<n>.png" after the fade; -1 unchanged
};
constexpr BakingRow kBakingRows[] = {
    {255, 1, 2}, {150, -1, 3}, {255, 2, 4}, {150, -1, 5}, {255, -1, -1},
};
constexpr int kBakedRow = 3;  // after its fade the cakes count as baked
constexpr const char* kCakePictureFormat = "Cupcake_CakeBaking_%d.png";

// The unloading, in the layer's space.
constexpr int kTrayOutZ = 10;
constexpr float kUnloadBurstY = 200;
constexpr double kUnloadBurstDelay = 0.6;
constexpr float kUnloadY = 80;
constexpr float kUnloadDrop = -1000;

// Sounds and voices.
constexpr const char* kOvenSwitchSound = "Oven on-off.mp3";
constexpr const char* kOvenOpenSound = "Oven open.mp3";
constexpr const char* kOvenCloseSound = "Oven close.mp3";
constexpr const char* kKnobSound = "Oven button turn.mp3";
constexpr const char* kOvenHumSound = "Oven sound.mp3";
constexpr const char* kOvenDoneSound = "Oven time Finish.mp3";
constexpr const char* kOpenVoice = "press the open button to open the door.mp3";
constexpr const char* kLoadVoice = "place the cup cake inside the oven.mp3";
constexpr const char* kCloseVoice = "close the door by pressing the close button.mp3";
constexpr const char* kTemperatureVoice = "set the temperature.mp3";
constexpr const char* kTimerVoice = "set the timer.mp3";
constexpr const char* kBakedVoice =
    "looks like the cup cakes are ready let's nill the temperature and the timer.mp3";
constexpr const char* kTakeOutVoice = "press the open button to take the cup cakes out.mp3";
constexpr const char* kUnloadVoice = "wow they look yumiiiii.mp3";

}  // namespace cupcake
