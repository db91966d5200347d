/*
 * Drives a HintAnimation overlay frame by frame on the fixture's clock and compares the opacity,
 * scale, position and visibility of its sprites with values worked out for chosen moments. A test
 * gets its overlay from overlay(), which also sets the zero of the test's time, then starts a hint
 * and steps on with runTo(). Since runTo() can only go forward, the times in a timeline must rise.
 * A test that starts a further hint on the same overlay and wants times from there calls
 * restartClock() right after the hint call and before the next frame.
 */
#include <algorithm>
#include <vector>

#include "SoundTestKit.h"
#include "engine/core/GLView.h"
#include "engine/core/Sprite.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ScreenRatio.h"

namespace {

using tk1::ToolkitFixture;

// Writes the three pictures before an overlay is created, so that its sprites have real textures
// and sizes.
class HintAnimationTest : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        picture("Common_Indication_Hand.png", 60, 80);
        picture("Common_Indication_Round.png", 90, 90);
        picture("Common_ArrowIndication.png", 40, 70);
    }

    // A running scene whose layer holds a fresh overlay; the clock's zero is now.
    HintAnimation* overlay() {
        eng::Layer* layer = runLayerScene();
        HintAnimation* hint = HintAnimation::create();
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and so cannot
        // be used in a function that returns a pointer.
        EXPECT_NE(hint, nullptr);
        layer->addChild(hint, 40);
        t0_ = now();
        return hint;
    }

    // Runs frames until the one at elapsed time t (from t0_) has run: an action started
    // at t0_ has then had t seconds.
    void runTo(double t) {
        while (now() < t0_ + t + frame() / 2) frames(1);
    }
    // After a frame has run, now() is already the time of the next one, so one frame is taken off.
    // At 60 frames a second, runTo(0.5) leaves the clock 31 frames past t0_ and this gives 0.5.
    // Before the first frame it is negative.
    double elapsed() const { return now() - t0_ - frame(); }
    // For a hint started later in a test: without it runTo() would find its small times already
    // past and run no frame.
    void restartClock() { t0_ = now(); }

    double t0_ = 0;
};

TEST_F(HintAnimationTest, InitParksEverySpriteOutOfSight) {
    // RX = 2, RY = 2.5: the hand and marker take R, the arrow (RX, RY) from the factory.
    view()->setDesignResolutionSize(1536, 2560, eng::ResolutionPolicy::EXACT_FIT);
    HintAnimation* hint = overlay();
    const float r = ScreenRatio::R();
    // R lies midway between RX and RY, (2 + 2.5) / 2 = 2.25, so the checks below can tell a sprite
    // scaled by R from one scaled by (RX, RY) on both axes.
    ASSERT_FLOAT_EQ(r, 2.25f);

    ASSERT_EQ(hint->getChildrenCount(), 4u);
    for (eng::Sprite* s : {hint->hand, hint->roundMarker, hint->tapHand}) {
        EXPECT_EQ(s->getParent(), hint);
        EXPECT_EQ(s->getLocalZOrder(), 0);
        EXPECT_FLOAT_EQ(s->getScaleX(), r);
        EXPECT_FLOAT_EQ(s->getScaleY(), r);
        EXPECT_EQ(s->getPosition(), eng::Vec2(1000000, 1000000));
    }
    // The sprites are hidden in two ways: the hand and the round marker by opacity, the tap hand
    // by its visible flag. A hint has to undo the one that applies to its sprite.
    EXPECT_EQ(hint->hand->getOpacity(), 0);
    EXPECT_EQ(hint->roundMarker->getOpacity(), 0);
    EXPECT_FALSE(hint->tapHand->isVisible());
    EXPECT_EQ(hint->tapHand->getTexture(), hint->hand->getTexture());
    // Scale and rotation work about the anchor, so a tap shrinks the hand toward this corner while
    // the corner stays on the given point.
    EXPECT_EQ(hint->tapHand->getAnchorPoint(), eng::Vec2(0, 1));
    EXPECT_EQ(hint->roundMarker->getContentSize(), eng::Size(90, 90));

    EXPECT_EQ(hint->arrow->getPosition(), eng::Vec2(10000, 10000));
    EXPECT_EQ(hint->arrow->getLocalZOrder(), 20);
    EXPECT_FLOAT_EQ(hint->arrow->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(hint->arrow->getScaleY(), 2.5f);
}

TEST_F(HintAnimationTest, RoundHintStaysTransparentForItsDelayThenPulses) {
    HintAnimation* hint = overlay();
    eng::Sprite* marker = hint->roundMarker;
    const eng::Vec2 p(300, 420);
    hint->RoundHint(p, 1.0f);
    EXPECT_EQ(marker->getPosition(), p);
    EXPECT_EQ(marker->getLocalZOrder(), 100000);
    EXPECT_TRUE(marker->isVisible());

    // The pulse already runs while the marker is still transparent.
    runTo(0.5);
    EXPECT_EQ(marker->getOpacity(), 0);
    // The first leg of the pulse takes the marker from R, here 1, down to 0.3 R in 0.5 s, so it is
    // at its low point now.
    EXPECT_NEAR(marker->getScale(), 0.3f, 0.03f);
    runTo(1.0 - frame());
    EXPECT_EQ(marker->getOpacity(), 0);
    // From one frame before the delay's end to two frames after it, opacity goes from 0 to 255:
    // the marker appears at once instead of fading in slowly.
    runTo(1.0 + 2 * frame());
    EXPECT_EQ(marker->getOpacity(), 255);

    // From then on it swings between 0.3 R and 0.8 R, once every 1.02 s.
    float low = 10, high = 0;
    std::vector<float> cycle;
    // Sampling from just after 1.0 s to 3.04 s covers nearly two periods, so both turning points
    // are met. low and high start outside the swing and are replaced by the first sample.
    while (elapsed() < 3.04) {
        frames(1);
        low = std::min(low, marker->getScale());
        high = std::max(high, marker->getScale());
        // Both windows are one frame wide, so each takes a single sample, and the two lie one
        // period apart. 3.02 s falls between frames; the one at 3.017 s is taken, which the
        // tolerance of 0.02 allows for.
        if (elapsed() > 2.0 - frame() / 2 && elapsed() < 2.0 + frame() / 2)
            cycle.push_back(marker->getScale());
        if (elapsed() > 3.02 - frame() / 2 && elapsed() < 3.02 + frame() / 2)
            cycle.push_back(marker->getScale());
    }
    EXPECT_NEAR(low, 0.3f, 0.005f);
    EXPECT_NEAR(high, 0.8f, 0.005f);
    ASSERT_EQ(cycle.size(), 2u);
    EXPECT_NEAR(cycle[0], cycle[1], 0.02f);
    EXPECT_EQ(marker->getOpacity(), 255);
}

TEST_F(HintAnimationTest, SecondRoundHintShowsAtOnceAtItsOldOpacityAndRestartsThePulse) {
    HintAnimation* hint = overlay();
    eng::Sprite* marker = hint->roundMarker;
    hint->RoundHint(eng::Vec2(100, 100), 0);
    runTo(0.7);
    ASSERT_EQ(marker->getOpacity(), 255);

    const eng::Vec2 q(500, 640);
    hint->RoundHint(q, 1.0f);
    EXPECT_EQ(marker->getPosition(), q);
    // The call does not reset opacity, so a delay keeps the marker unseen only if it was
    // transparent before. After HideRoundHint() or HideHint() it is.
    EXPECT_EQ(marker->getOpacity(), 255);
    EXPECT_FLOAT_EQ(marker->getScale(), 1.0f);  // the pulse starts over from R
    restartClock();
    runTo(0.25);
    EXPECT_EQ(marker->getOpacity(), 255);
    // Halfway through the first 0.5 s leg from 1 to 0.3: 1 - 0.7 / 2 = 0.65.
    EXPECT_NEAR(marker->getScale(), 0.65f, 0.02f);

    hint->HideRoundHint();
    EXPECT_EQ(marker->getOpacity(), 0);
    EXPECT_EQ(marker->getPosition(), eng::Vec2(10000, 100000));
    EXPECT_EQ(marker->getNumberOfRunningActions(), 0u);
}

TEST_F(HintAnimationTest, TapHandTapsAfterItsDelayAndHideHintParksItWithoutHidingIt) {
    HintAnimation* hint = overlay();
    eng::Sprite* tap = hint->tapHand;
    const eng::Vec2 p(200, 330);
    hint->ShowTapHintHand(p, 30.0f, 0.5f);
    EXPECT_EQ(tap->getPosition(), p);
    EXPECT_FLOAT_EQ(tap->getRotation(), 30.0f);

    // Visibility is read one frame before and one frame after the delay's end; the frame on the
    // boundary itself is left open.
    runTo(0.5 - frame());
    EXPECT_FALSE(tap->isVisible());
    runTo(0.5 + frame());
    EXPECT_TRUE(tap->isVisible());
    // One tap a second: down to 0.8 R in 0.3 s, held 0.1 s, back to R in 0.3 s, 0.3 s rest.
    const struct {
        double t;
        float scale;
    } taps[] = {{0.8, 0.8f}, {0.9, 0.8f}, {1.2, 1.0f}, {1.4, 1.0f}, {1.8, 0.8f}, {3.05, 0.9f}};
    // Taps count from the end of the 0.5 s delay. 3.05 s is 2.55 s into them, so 0.55 s into the
    // third tap, halfway through the rise from 0.8 to 1: 0.9.
    for (const auto& c : taps) {
        runTo(c.t);
        EXPECT_NEAR(tap->getScale(), c.scale, 0.02f) << "at " << c.t;
    }

    hint->HideHint();
    EXPECT_EQ(tap->getPosition(), eng::Vec2(10000, 10000));
    EXPECT_EQ(tap->getNumberOfRunningActions(), 0u);
    // Moving it far away is all that takes the tap hand off the screen here. The flag stays set,
    // so the next ShowTapHintHand() has to clear it, or the hand would show at its new point
    // during the delay.
    EXPECT_TRUE(tap->isVisible());
    for (eng::Sprite* s : {hint->hand, hint->roundMarker}) {
        // The hand and the marker park at y 100000, the tap hand and the arrow at y 10000.
        EXPECT_EQ(s->getPosition(), eng::Vec2(10000, 100000));
        EXPECT_EQ(s->getOpacity(), 0);
    }
    EXPECT_EQ(hint->arrow->getPosition(), eng::Vec2(10000, 10000));
    EXPECT_EQ(hint->arrow->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));

    // A new tap hint hides the hand again until its own delay has passed.
    hint->ShowTapHintHand(p, 0, 1.0f);
    EXPECT_FALSE(tap->isVisible());
    restartClock();
    runTo(1.0 - frame());
    EXPECT_FALSE(tap->isVisible());
    runTo(1.0 + frame());
    EXPECT_TRUE(tap->isVisible());
}

TEST_F(HintAnimationTest, BlinkHintBlinksTheHandExactlyItsCountThenStaysFadedOut) {
    HintAnimation* hint = overlay();
    eng::Sprite* hand = hint->hand;
    hint->BlinkHint(eng::Vec2(250, 260), 0.5f, 3);
    EXPECT_TRUE(hand->isVisible());
    // The visible flag is already set during the delay; scale 0 and opacity 0 are what keep the
    // hand unseen.
    EXPECT_FLOAT_EQ(hand->getScale(), 0.0f);

    int blinks = 0;
    bool wasOpaque = false;
    // Three blinks end at 0.5 + 3 * 1.2 = 4.1 s. A fourth would be opaque at 4.4 s, so running to
    // 6 s would count it.
    while (elapsed() < 6.0) {
        frames(1);
        if (elapsed() < 0.5 - frame() / 2) {
            ASSERT_FLOAT_EQ(hand->getScale(), 0.0f) << "at " << elapsed();
            ASSERT_EQ(hand->getOpacity(), 0);
        }
        const bool opaque = hand->getOpacity() == 255;
        // Counts the change to full opacity, not the frames spent there, since one blink holds 255
        // for many frames.
        if (opaque && !wasOpaque) ++blinks;
        wasOpaque = opaque;
    }
    EXPECT_EQ(blinks, 3);
    EXPECT_FLOAT_EQ(hand->getScaleX(), 1.0f);
    EXPECT_EQ(hand->getOpacity(), 0);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hand->getPosition(), eng::Vec2(250, 260));

    // 1.2 s a blink: fade-in 0.3 s, held 0.5 s, fade-out 0.2 s, 0.2 s dark.
    hint->BlinkHint(eng::Vec2(250, 260), 0.5f, 3);
    restartClock();
    const struct {
        double t;
        int opacity;
    } timeline[] = {{0.65, 127}, {1.05, 255}, {1.4, 127}, {1.6, 0},
                    {2.25, 255}, {3.45, 255}, {4.0, 0}};
    for (const auto& c : timeline) {
        // Blinks start at 0.5, 1.7 and 2.9 s. 0.65 s is halfway through the first fade-in, 1.4 s
        // halfway through its fade-out from 1.3 to 1.5 s, and 4.0 s lies in the dark end of the
        // third.
        runTo(c.t);
        // A frame of the 0.3 s fade-in changes opacity by 255 / 18, about 14, so at a mid-fade
        // sample the tolerance of 10 does not let a shift of one frame pass.
        EXPECT_NEAR(hand->getOpacity(), c.opacity, 10) << "at " << c.t;
    }
}

TEST_F(HintAnimationTest, RoundMarkerBlinkRunsForeverAndKeepsItsScale) {
    HintAnimation* hint = overlay();
    eng::Sprite* marker = hint->roundMarker;
    marker->setScale(0.6f);
    // Called with a point alone, BlinkHint() works on the round marker instead of the hand and
    // takes neither a delay nor a count.
    hint->BlinkHint(eng::Vec2(40, 50));
    const struct {
        double t;
        int opacity;
    } timeline[] = {{0.25, 127}, {0.75, 255},        {1.15, 127},
                    {1.4, 0},    {10.5 + 0.75, 255}, {10.5 + 1.4, 0}};
    // The last two rows repeat earlier ones 10.5 s later, a whole number of blinks, so they check
    // that the period does not drift as well as that the blinking goes on.
    for (const auto& c : timeline) {
        runTo(c.t);
        EXPECT_NEAR(marker->getOpacity(), c.opacity, 10) << "at " << c.t;
        EXPECT_FLOAT_EQ(marker->getScale(), 0.6f);
    }
    EXPECT_EQ(marker->getPosition(), eng::Vec2(40, 50));
}

TEST_F(HintAnimationTest, OneWayHintDragsTwiceThenParks) {
    HintAnimation* hint = overlay();
    eng::Sprite* hand = hint->hand;
    hint->OneWayHintAnimation(0, 100, 200, 400, 200, 2, 1);
    // The hand is drawn 50 units right of the points passed in, so the drag from x 100 to 400 runs
    // from 150 to 450.
    EXPECT_EQ(hand->getPosition(), eng::Vec2(150, 200));

    const struct {
        double t;
        bool visible;
        float x;
    } timeline[] = {
        {0.05, true, 165}, {0.5, true, 300},    {1.0 - 0.05, true, 435},
        {1.1, false, 150}, {1.25, true, 165},   {1.7, true, 300},
        {2.3, false, 150}, {2.45, true, 10000}, {5.0, true, 10000},
    };
    // A drag takes 1.2 s: 1 s of travel, then 0.2 s hidden back at the start. 1.25 s is 0.05 s
    // into the second, so x is 150 + 300 * 0.05 = 165. After 2.4 s the hand is visible again, but
    // parked.
    for (const auto& c : timeline) {
        runTo(c.t);
        SCOPED_TRACE(c.t);
        EXPECT_EQ(hand->isVisible(), c.visible);
        EXPECT_NEAR(hand->getPositionX(), c.x, 0.5f);
        // x is 10000 in the parked rows alone, so it also tells which y to expect.
        EXPECT_FLOAT_EQ(hand->getPositionY(), c.x == 10000 ? 10000.0f : 200.0f);
        // The gap between drags is made with the visible flag; opacity stays full throughout.
        EXPECT_EQ(hand->getOpacity(), 255);
    }
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
}

TEST_F(HintAnimationTest, OneWayHintShowsAHiddenHandTogetherWithItsFadeIn) {
    // A drag cut off between its hide and show leaves the hand hidden; the next drag must
    // still be seen.
    HintAnimation* hint = overlay();
    eng::Sprite* hand = hint->hand;
    hint->OneWayHintAnimation(0, 100, 200, 400, 200, 2, 1);
    // 1.1 s lies in the gap from 1.0 to 1.2 s, after the hide and before the show.
    runTo(1.1);
    ASSERT_FALSE(hand->isVisible());

    hint->HideHint();  // transparent again, and the drag is gone
    hint->OneWayHintAnimation(1.0f, 10, 20, 30, 40, 1, 2);
    restartClock();
    runTo(1.0 - frame());
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getOpacity(), 0);
    EXPECT_EQ(hand->getPosition(), eng::Vec2(60, 20));
    // Both kinds of hiding must end with the delay: HideHint() left opacity at 0, and the
    // interrupted drag left the visible flag off. Undoing one alone would leave the hand unseen.
    runTo(1.0 + frame());
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getOpacity(), 255);
}

TEST_F(HintAnimationTest, TwoWayHintGoesThereAndBackAndStaysAtTheFirstPoint) {
    HintAnimation* hint = overlay();
    eng::Sprite* hand = hint->hand;
    // Hidden first to show that this member, unlike the one-way hint, sets the flag in the call
    // itself and waits out its delay by opacity.
    hand->setVisible(false);
    hint->TwoWayHintAnimation(0.5f, 100, 200, 300, 400, 2, 1);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), eng::Vec2(100, 200));

    const struct {
        double t;
        int opacity;
        eng::Vec2 at;
    } timeline[] = {
        {0.4, 0, {100, 200}},   {1.0, 255, {200, 300}}, {1.5, 255, {300, 400}},
        {2.5, 255, {100, 200}}, {3.5, 255, {300, 400}}, {4.5, 255, {100, 200}},
        {8.0, 255, {100, 200}},
    };
    // A count of 2 means two round trips, four legs of 1 s after the 0.5 s delay, with turns at
    // 1.5, 2.5 and 3.5 s and the end at 4.5 s. The row at 8 s shows that the hand is not parked
    // afterwards: it stays opaque at the first point until something hides it.
    for (const auto& c : timeline) {
        runTo(c.t);
        SCOPED_TRACE(c.t);
        EXPECT_EQ(hand->getOpacity(), c.opacity);
        EXPECT_NEAR(hand->getPositionX(), c.at.x, 0.5f);
        EXPECT_NEAR(hand->getPositionY(), c.at.y, 0.5f);
        EXPECT_TRUE(hand->isVisible());
    }
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
}

TEST_F(HintAnimationTest, AFractionalDurationIsKeptToTheFrame) {
    // 1.5 s, neither rounded to 1 s nor to 2 s: halfway at 0.75 s, there at 1.5 s, where the
    // one-way hand hides and jumps back and the two-way hand turns.
    const struct {
        const char* name;
        // Both drag members share this signature: delay, first point, second point, count, seconds
        // per leg. That lets one loop test them.
        void (HintAnimation::*hint)(float, float, float, float, float, int, float);
        float offset;      // the one-way hand is drawn 50 units right of its points
        bool shownThere;   // at 1.5 s
        float xThere;      // at 1.5 s
    } members[] = {
        {"one way", &HintAnimation::OneWayHintAnimation, 50, false, 150},
        {"two way", &HintAnimation::TwoWayHintAnimation, 0, true, 400},
    };
    for (const auto& m : members) {
        SCOPED_TRACE(m.name);
        HintAnimation* hint = overlay();
        eng::Sprite* hand = hint->hand;
        (hint->*m.hint)(0, 100, 200, 400, 200, 1, 1.5f);
        runTo(0.75);
        EXPECT_NEAR(hand->getPositionX(), 250 + m.offset, 0.5f);
        runTo(1.5 - frame());
        EXPECT_TRUE(hand->isVisible());
        // 300 units in 1.5 s, or 90 frames, make 3.33 units a frame. With a tolerance of 0.1, a
        // duration off by a single frame fails.
        EXPECT_NEAR(hand->getPositionX(), 400 + m.offset - 300 / 90.0f, 0.1f) << "a frame short";
        runTo(1.5);
        EXPECT_EQ(hand->isVisible(), m.shownThere);
        EXPECT_FLOAT_EQ(hand->getPositionX(), m.xThere);
    }
}

}  // namespace
