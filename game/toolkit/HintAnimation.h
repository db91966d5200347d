#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

namespace eng {
class Sprite;
}

// The hint overlay: a tap hand, a pulsing round marker, a blinking or dragging hand and an
// arrow, built once in init and parked far outside the window between uses. Every member
// first stops the actions of the sprite it drives, so a new hint replaces the previous one
// on that sprite; hints on different sprites run side by side. Positions are in the layer's
// space, already scaled by the caller; times in seconds. No member may be called before a
// successful init.
class HintAnimation : public eng::Layer {
public:
    // Allocates, runs init and autoreleases; null when init fails.
    static HintAnimation* create();

    // Scenes may also allocate it themselves, then init and autorelease it.
    HintAnimation() = default;
    ~HintAnimation() override;
    // Builds the four sprites, parked and transparent (the tap hand invisible).
    bool init() override;

    // The tap hand taps at the position after the delay, for as long as the scene lives.
    void ShowTapHintHand(const eng::Vec2& position, float rotation, float delay);
    // Parks hand, round marker, arrow and tap hand; hand and marker become transparent.
    void HideHint();
    // The round marker pulses at the position from now on and turns opaque after the delay.
    void RoundHint(const eng::Vec2& position, float delay);
    // Parks the round marker, transparent.
    void HideRoundHint();
    // The hand blinks `times` times at the position after the delay, and stays faded out at
    // the end; a negative count blinks until the next hint on the hand or HideHint.
    void BlinkHint(const eng::Vec2& position, float delay, int times);
    // The round marker blinks at the position without end; its scale is kept.
    void BlinkHint(const eng::Vec2& position);
    // After the delay the hand is shown and drags from (x1 + 50 RX, y1) to (x2 + 50 RX, y2)
    // in `duration` s, `repeat` times (negative: until replaced or hidden), then is parked.
    void OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat,
                             float duration);
    // The hand moves to (x2, y2) and back in `duration` s each way, `repeat` times after the
    // delay (negative: until replaced or hidden), and stays at (x1, y1), shown.
    void TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat,
                             float duration);

    // The sprites, children of the layer (owned by it); null before init. Scenes may tint
    // or move them; the members above take them over again on their next call.
    eng::Sprite* hand = nullptr;         // "Common_Indication_Hand.png"
    eng::Sprite* roundMarker = nullptr;  // "Common_Indication_Round.png"
    eng::Sprite* tapHand = nullptr;      // the hand's picture, anchored top-left
    eng::Sprite* arrow = nullptr;        // "Common_ArrowIndication.png"
};
