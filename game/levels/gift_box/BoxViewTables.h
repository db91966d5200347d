#pragma once

#include <cstdio>
#include <string>

// The gift box's fixed values. Positions are design units; the ones marked "ratio" are
// multiplied by ScreenRatio per axis before the offsets marked "plain" are added.

namespace giftbox {

struct Point {
    float x, y;
};

// --- pictures -----------------------------------------------------------------------------
constexpr const char* kBackground = "Bowl_view_Bg.png";
constexpr const char* kHandPicture = "Common_Indication_Hand.png";
constexpr const char* kArrowPicture = "p2_s2_arrow.png";
constexpr const char* kRingPicture = "Indication2.png";
constexpr const char* kNextPicture = "next.png";
constexpr const char* kLevelDonePicture = "level_done.png";
constexpr const char* kPanelPicture = "CommonPanel.png";
constexpr const char* kBackArrowPicture = "CommonPanel_Previous.png";
constexpr const char* kForwardArrowPicture = "CommonPanel_Next.png";
// "LV_box_<design>_<part>.png": 1 box, 2 lid, 3 wrap at rest, 4 to 7 the wrap taps, 6 also
// the design's second overlay on the panel.
constexpr const char* kBoxPictureFormat = "LV_box_%d_%d.png";
constexpr const char* kBowPictureFormat = "LV_bow_%d.png";
constexpr const char* kClipArtPictureFormat = "LV_clip_Art_%d.png";
constexpr const char* kTreatPictureFormat = "itemImage_%d.png";

// A picture name from one of the formats above; numbers too long for the name are cut.
inline std::string pictureName(const char* format, int a) {
    char name[64];
    std::snprintf(name, sizeof name, format, a);
    return name;
}
inline std::string pictureName(const char* format, int a, int b) {
    char name[64];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

// --- sounds -------------------------------------------------------------------------------
constexpr const char* kPackVoice = "Let's put it in a Gift Box.mp3";
constexpr const char* kWrapVoice = "Let's wrape it up for her.mp3";
constexpr const char* kLikedVoice = "Yup,She liked that.mp3";
constexpr const char* kPutSound = "put tap.mp3";

// --- layout -------------------------------------------------------------------------------
constexpr float kBackgroundScaleY = 1.3f;
constexpr Point kBoxStart{556, 465};  // ratio, then x + 1000 plain
constexpr float kBoxSlide = 1000;     // step 1 slides box and treat by this
constexpr float kBoxStartScale = 0.5f;
constexpr Point kBoxDesignPlace{381, 521};  // ratio: the box from step 2 on
constexpr float kBoxDesignScale = 0.8f;
constexpr int kLidZ = 2;
constexpr Point kWrapInBox{224, 378};  // plain, in the box
constexpr int kWrapZ = 3;
constexpr int kWrapUnarmed = 10;       // the wrap's tag before step 3
constexpr Point kTreatHome{155, 395};  // ratio; the popcorn's 50 higher, plain
constexpr int kTreatZ = 5;
constexpr int kTreatHeldZ = 10;
constexpr int kTreatPackedZ = 100;  // in the box while it jumps
constexpr int kTreatUnderLidZ = 1;
constexpr Point kPackedJump{20, 15};      // plain, from the box picture's centre; y minus
                                          // 2.6 * I5_Height
constexpr Point kBowPlace{286, 541};      // ratio
constexpr Point kClipArtPlace{417, 282};  // ratio, then y + 163 plain
constexpr float kClipArtLift = 163;
constexpr int kDecorationZ = 7;
constexpr int kHintZ = 6;
constexpr int kRingZ = 5;
constexpr float kDragLift = 50;  // bow and clip art above the finger
constexpr float kTreatDragLift = 150;
constexpr float kArrowAboveBox = 100;
constexpr int kButtonZ = 100;
constexpr float kNextFromRight = 60;
constexpr Point kLevelDonePlace{717, 839};  // plain; y + 2.6 * I5_Height
constexpr float kPanelY = -175;             // plain; minus 2.6 * I5_Height
constexpr float kPanelX = 384;
constexpr float kArrowFromEdge = 40;
constexpr float kFirstDesignX = 160;
constexpr float kDesignStep = 150;
constexpr float kDesignScale = 0.2f;
constexpr float kBowOnPanelScale = 0.8f;
constexpr Point kOverlayBInDesign{214.5f, 425.5f};
constexpr float kPanelRise = 400;
constexpr int kCelebrationZ = 100;
constexpr unsigned char kGrey = 100;  // the chosen design and a disabled arrow

// --- timing -------------------------------------------------------------------------------
constexpr double kStartVocalDelay = 0.5;
constexpr double kKeyBackDelay = 3.0;
constexpr float kStepLock = 1.0f;
constexpr double kSlide = 0.5;  // box, treat, panel moves
constexpr double kHintDelay = 0.6;
constexpr double kPageHideDelay = 0.5;  // step 5: page 2 hidden after the panel's drop
constexpr float kTapLock = 0.5f;        // a wrap tap, a page turn, a release
constexpr float kPackLock = 3.0f;
constexpr double kPackBurstDelay = 0.5;
constexpr double kPackJump = 0.6;
constexpr float kPackJumpHeight = 50;
constexpr double kUnderLidAfter = 0.3;
constexpr double kPackToStep2 = 1.0;
constexpr double kFlyHome = 0.45;
constexpr double kPulse = 0.3;  // the arrow, hand and next button: 0.9 and 1
constexpr float kPulseLow = 0.9f;
constexpr double kArrowPulse = 0.2;  // a page arrow, once
constexpr double kNextFade = 1.0;
constexpr float kNextTapLock = 10.0f;
constexpr double kNextSquash = 0.3;
constexpr float kNextSquashScale = 0.95f;
constexpr double kLevelDonePulse = 0.5;
constexpr float kLevelDonePulseHigh = 1.1f;
constexpr double kLevelScreenFade = 0.1;
constexpr double kHandJump = 1.0;
constexpr float kHandJumpHeight = 150;
constexpr double kHandRest = 10.0;
constexpr double kRingWait = 0.3;
constexpr float kRingStartScale = 0.5f;
constexpr double kRingFade = 0.3;

// Each wrap tap: the second number of the wrap's picture and its place in the box (ratio).
struct WrapTap {
    int picture;
    Point place;
};
constexpr WrapTap kWrapTapRows[] = {
    {4, {212, 447}},
    {5, {200, 419}},
    {6, {84, 457}},
    {7, {219, 474}},
};

}  // namespace giftbox
