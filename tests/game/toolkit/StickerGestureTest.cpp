/*
 * Drives a single sticker widget with simulated touches and checks its build, drag, turn, scale,
 * fade and close behaviour. Most tests make a widget at (384, 600), begin a touch on its body or
 * one of its controls, move and lift, then read the sticker's transform, the two program-wide
 * gesture flags and the sounds played. Tests that loop over cases remove the widget after each
 * one, since the next is usually built in the same place and would share its touches.
 */
#include <cmath>

#include "StickerTestKit.h"
#include "engine/core/GLView.h"
#include "toolkit/MotionEffects.h"

namespace {

using tk2::StickerFixture;

class StickerGestureTest : public StickerFixture {};

TEST_F(StickerGestureTest, BuildsStickerFrameAndControlsThatFadeAfterOneAndAHalfSeconds) {
    // RX = 2, RY = 2.5: only the sticker, placed on the layer, takes the ratio.
    view()->setDesignResolutionSize(1536, 2560, eng::ResolutionPolicy::EXACT_FIT);
    ScaleRotSprite* w = sticker();
    EXPECT_EQ(w->getParent(), screen_);
    EXPECT_EQ(w->getLocalZOrder(), kStickerZ);
    EXPECT_EQ(w->getTag(), kStickerTag);
    EXPECT_FLOAT_EQ(w->minScale, 0.5f);
    EXPECT_FLOAT_EQ(w->maxScale, 1.5f);

    EXPECT_EQ(w->sticker->getParent(), w);
    // The sticker carries the position and the widget around it does not, so touch points and
    // sticker positions can be compared directly.
    EXPECT_EQ(w->sticker->getPosition(), eng::Vec2(384, 600));
    EXPECT_FLOAT_EQ(w->sticker->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(w->sticker->getScaleY(), 2.5f);
    EXPECT_EQ(w->frame->getParent(), w->sticker);
    // Child positions are in the parent's unscaled space: (50, 50) is the middle of the 100 x 100
    // sticker, and on the 120 x 120 frame (0, 120) is the top left corner and (120, 0) the bottom
    // right.
    EXPECT_EQ(w->frame->getPosition(), eng::Vec2(50, 50));
    EXPECT_EQ(w->closeButton->getParent(), w->frame);
    EXPECT_EQ(w->closeButton->getPosition(), eng::Vec2(0, 120));
    EXPECT_EQ(w->handle->getParent(), w->frame);
    EXPECT_EQ(w->handle->getPosition(), eng::Vec2(120, 0));
    EXPECT_FLOAT_EQ(w->handle->getRotation(), 45.0f);
    // The controls inherit the sticker's scale through the node tree, so a ratio of their own
    // would enlarge them twice.
    for (eng::Sprite* s : {w->frame, w->closeButton, w->handle})
        EXPECT_FLOAT_EQ(s->getScaleX(), 1.0f);

    // The two waits lie on either side of the 1.5 second mark: untouched at 1.45, fully gone by
    // 1.65, which leaves room for a short fade and for whole frames.
    const double t0 = now();
    while (now() < t0 + 1.45) frames(1);
    EXPECT_EQ(controls(w), opaque());
    while (now() < t0 + 1.65) frames(1);
    EXPECT_EQ(controls(w), faded());
    EXPECT_EQ(w->sticker->getOpacity(), 255);
}

TEST_F(StickerGestureTest, DragKeepsTheGrabOffsetAndStopsAtTheFloor) {
    const struct {
        eng::Vec2 to;       // where the finger goes, having grabbed at (394, 610)
        eng::Vec2 sticker;  // where the sticker ends
    } cases[] = {
        {{444, 640}, {434, 630}},
        {{394, 30}, {384, 70}},  // y 20 is below the floor
        {{900, 80}, {890, 70}},  // only y has a bound
        {{394, 1500}, {384, 1490}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << ", " << c.to.y);
        audio()->clearEvents();
        ScaleRotSprite* w = sticker();
        // The grab is (10, 10) off the sticker's centre, and that offset holds for the whole drag:
        // a finger at (444, 640) puts the sticker at (434, 630).
        begin(eng::Vec2(394, 610));
        EXPECT_TRUE(isStikerInUse);
        // Touching down marks the sticker as in use, but the tap flag rises only with the first
        // move. Tag 10 marks the held node, and the lift sets it to 1.
        EXPECT_FALSE(isStikerTap);
        EXPECT_EQ(w->sticker->getTag(), 10);
        // A detour far up before the real target: the end position must follow from the last
        // finger point and the grab offset, not from summed movements.
        move(eng::Vec2(394, 900));
        move(c.to);
        EXPECT_TRUE(isStikerTap);
        EXPECT_NEAR(w->sticker->getPositionX(), c.sticker.x, 0.01f);
        EXPECT_NEAR(w->sticker->getPositionY(), c.sticker.y, 0.01f);
        end(c.to);
        EXPECT_FALSE(isStikerInUse);
        EXPECT_FALSE(isStikerTap);
        EXPECT_EQ(w->sticker->getTag(), 1);
        EXPECT_EQ(playedFiles(), (std::vector<std::string>{"Tap button.mp3", "put tap.mp3"}));
        w->removeFromParent();
    }
}

TEST_F(StickerGestureTest, TheFloorIsLowerWithTheTallScreenFit) {
    for (bool tall : {true, false}) {
        SCOPED_TRACE(tall);
        isIphone5 = tall;
        ScaleRotSprite* w = sticker();
        // Grabbed at its centre, so there is no offset: the finger's y of 10 asks for a sticker at
        // 10, below both floors, and the floor alone decides the result.
        begin(eng::Vec2(384, 600));
        move(eng::Vec2(384, 10));
        EXPECT_FLOAT_EQ(w->sticker->getPositionY(), tall ? 70.0f : 200.0f);
        end(eng::Vec2(384, 10));
        w->removeFromParent();
    }
}

TEST_F(StickerGestureTest, HandleTurnsTheStickerTowardsTheFingerAndIsTintedWhileHeld) {
    ScaleRotSprite* w = sticker();
    begin(centreOf(w->handle));
    EXPECT_TRUE(isStikerInUse);
    EXPECT_EQ(w->handle->getTag(), 10);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"Tap button.mp3"});

    // The points lie on different sides of the sticker. The angle is taken from its centre to the
    // finger, so each move sets the rotation outright and nothing carries over from the point
    // before.
    for (eng::Vec2 finger : {eng::Vec2(500, 450), eng::Vec2(250, 700), eng::Vec2(384, 400)}) {
        move(finger);
        EXPECT_NEAR(w->sticker->getRotation(),
                    rotateNodeToPoint(eng::Vec2(384, 600), finger) + 230.0f, 0.01f);
        EXPECT_EQ(w->handle->getColor(), eng::Color3B(100, 100, 100));
        EXPECT_TRUE(isStikerTap);
    }
    EXPECT_EQ(w->sticker->getPosition(), eng::Vec2(384, 600));  // turning does not drag
    end(eng::Vec2(384, 400));
    EXPECT_EQ(w->handle->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(w->handle->getTag(), 1);
    EXPECT_FALSE(isStikerInUse);
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"Tap button.mp3", "put tap.mp3"}));
}

TEST_F(StickerGestureTest, ScaleStepsByAHundredthPerStartedFiveUnitsBetweenFingerAndHandle) {
    // The handle's corner is (70, -50) from the sticker's centre at scale 1: 86.02 units.
    // Both distances are taken in the sticker's parent space, so the figures hold on an
    // unscaled layer and under the tall-screen fit alike.
    const float a = std::hypot(70.0f, 50.0f);
    // The expected values fit a gap cut to whole units before the fives are counted: 0.4 becomes 0
    // and gives no step, 5.5 becomes 5 and gives one, 6.2 becomes 6 and gives two.
    const struct {
        float gap;  // finger distance from the centre minus a
        float scale;
    } cases[] = {
        {23.4f, 1.05f},  // steps at 0, 5, 10, 15, 20
        {-23.4f, 0.95f}, {4.6f, 1.01f}, {5.5f, 1.01f}, {6.2f, 1.02f}, {0.4f, 1.0f},
    };
    for (float fit : {1.0f, kTallFit}) {
        runFinishScreen(fit);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "fit " << fit << ", gap " << c.gap);
            // A fresh sticker for each case, because a move changes the current scale rather than
            // setting it from 1.
            ScaleRotSprite* w = sticker();
            begin(centreOf(w->handle));
            // The finger is level with the centre, so its distance from it is exactly a + gap and
            // the vertical fit plays no part in it.
            move(eng::Vec2(384 + a + c.gap, 600));
            EXPECT_NEAR(w->sticker->getScaleX(), c.scale, 1e-4f);
            EXPECT_FLOAT_EQ(w->sticker->getScaleY(), w->sticker->getScaleX());
            end(eng::Vec2(384 + a + c.gap, 600));
            w->removeFromParent();
        }
    }
}

TEST_F(StickerGestureTest, AHandleHeldStillKeepsTheScaleAtEveryHeightUnderTheTallScreenFit) {
    // The finger rests on the handle's corner and trembles by a tenth of a unit.
    const eng::Vec2 trembles[] = {{0.1f, 0}, {0, 0.1f}, {-0.1f, 0}, {0, -0.1f}, {0.1f, 0.1f}};
    for (float height : {100.0f, 300.0f, 512.0f, 800.0f, 950.0f}) {
        SCOPED_TRACE(height);
        ScaleRotSprite* w = sticker(eng::Vec2(384, height));
        // The corner is 86.02 units from the centre in layer space. Under the 0.8 fit the same
        // offset is only hypot(70, 40) = 80.6 on screen, so mixing the two spaces would show a gap
        // of over 5 units and change the scale of a still finger.
        const eng::Vec2 corner(384 + 70, height - 50);
        begin(centreOf(w->handle));
        move(corner);
        for (eng::Vec2 d : trembles) {
            move(corner + d);
            EXPECT_FLOAT_EQ(w->sticker->getScaleX(), 1.0f);
        }
        EXPECT_EQ(w->sticker->getPosition(), eng::Vec2(384, height));
        end(corner);
        w->removeFromParent();
    }
}

TEST_F(StickerGestureTest, ScaleIsClampedBetweenHalfAndOneAndAHalf) {
    ScaleRotSprite* w = sticker();
    begin(centreOf(w->handle));
    for (int i = 0; i < 10; ++i) {
        // 700 units out is about 614 beyond the handle, over 120 steps, so the very first move
        // asks for more than 1.5.
        move(eng::Vec2(384 + 700, 600));
        EXPECT_LE(w->sticker->getScale(), 1.5f);
    }
    EXPECT_FLOAT_EQ(w->sticker->getScale(), 1.5f);
    for (int i = 0; i < 30; ++i) {
        // Shrinking takes several moves: at 1.5 the handle is 129 units out, which gives 26 steps
        // or 0.26 for one move, and fewer as the handle comes closer. Staying one unit off the
        // centre leaves a direction to turn to.
        move(eng::Vec2(384, 601));
        EXPECT_GE(w->sticker->getScale(), 0.5f);
    }
    EXPECT_FLOAT_EQ(w->sticker->getScale(), 0.5f);
    end(eng::Vec2(384, 601));
}

TEST_F(StickerGestureTest, CloseButtonRemovesTheWidgetOnlyWhileItIsOpaque) {
    for (bool waitForFade : {true, false}) {
        SCOPED_TRACE(waitForFade ? "faded" : "opaque");
        audio()->clearEvents();
        ScaleRotSprite* w = sticker();
        if (waitForFade) advance(2.0);
        // Read before the touch, since the widget may be gone afterwards. The point (324, 660) is
        // outside the body, which spans 334 to 434 and 550 to 650, so only the button or the frame
        // can react.
        const eng::Vec2 close = centreOf(w->closeButton);
        const int64_t before = eng::Node::liveNodeCount();
        begin(close);
        if (waitForFade) {
            // Off the body and off the faded frame: nothing reacts.
            EXPECT_EQ(w->getParent(), screen_);
            EXPECT_TRUE(plays().empty());
            EXPECT_FALSE(isStikerInUse);
            end(close);
            EXPECT_TRUE(plays().empty());
            w->removeFromParent();
            continue;
        }
        EXPECT_EQ(playedFiles(), std::vector<std::string>{"other button.mp3"});
        EXPECT_TRUE(screen_->getChildren().empty());
        EXPECT_FALSE(isStikerInUse);
        // The removed widget hears nothing more of its touch, and is freed at the frame's end.
        end(close);
        EXPECT_EQ(playedFiles(), std::vector<std::string>{"other button.mp3"});
        frames(1);
        // The five are the widget, sticker, frame, close button and handle.
        EXPECT_EQ(eng::Node::liveNodeCount(), before - 5);
    }
}

TEST_F(StickerGestureTest,
       TouchingTheBodyBringsTheControlsBackUntilOneAndAHalfSecondsAfterTheLift) {
    ScaleRotSprite* w = sticker();
    advance(2.0);
    ASSERT_EQ(controls(w), faded());
    begin(eng::Vec2(384, 600));
    EXPECT_EQ(controls(w), opaque());
    advance(3.0);  // no fade while the finger is down
    EXPECT_EQ(controls(w), opaque());
    // A lift without a move still plays the drop sound and restarts the fade.
    end(eng::Vec2(384, 600));
    EXPECT_FALSE(isStikerTap);
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"Tap button.mp3", "put tap.mp3"}));
    const double lift = now();
    while (now() < lift + 1.45) frames(1);
    EXPECT_EQ(controls(w), opaque());
    while (now() < lift + 1.65) frames(1);
    EXPECT_EQ(controls(w), faded());
}

TEST_F(StickerGestureTest, FrameMarginStartsADragOnlyWhileTheFrameIsOpaque) {
    for (bool waitForFade : {false, true}) {
        SCOPED_TRACE(waitForFade ? "faded" : "opaque");
        audio()->clearEvents();
        ScaleRotSprite* w = sticker();
        if (waitForFade) advance(2.0);
        // 56 units right of the centre: past the body's half width of 50, within the frame's 60.
        // The move of 20 then takes the sticker from 384 to 404 if the frame took the touch.
        begin(eng::Vec2(440, 600));
        EXPECT_EQ(isStikerInUse, !waitForFade);
        EXPECT_EQ(w->sticker->getTag() == 10, !waitForFade);
        move(eng::Vec2(460, 600));
        EXPECT_FLOAT_EQ(w->sticker->getPositionX(), waitForFade ? 384.0f : 404.0f);
        end(eng::Vec2(460, 600));
        EXPECT_EQ(playedFiles().size(), waitForFade ? 0u : 2u);
        w->removeFromParent();
    }
}

}  // namespace
