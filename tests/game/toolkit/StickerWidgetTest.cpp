/*
 * Checks how sticker widgets share the touch stream and the program-wide gesture flags with each
 * other and with the screen, and how a sticker is drawn on its own. The gesture tests start a
 * hold, break it off in some unusual way, such as a cancel, an unheard lift, a second finger or a
 * replaced scene, and then check that the flags are down and that the old sticker no longer
 * follows. Several of them then let another sticker take a touch, which a leftover hold would
 * spoil.
 */
#include <functional>

#include "StickerTestKit.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/input/EventDispatcher.h"
#include "engine/render/RenderTexture.h"

namespace {

using tk2::StickerFixture;

class StickerWidgetTest : public StickerFixture {};

TEST_F(StickerWidgetTest, ATouchOnTwoOverlappingStickersMovesOnlyTheOneOnTop) {
    ScaleRotSprite* below = sticker(eng::Vec2(384, 600), 1, 1001);
    ScaleRotSprite* above = sticker(eng::Vec2(404, 620), 2, 1002);
    // The point lies in both bodies: the lower one spans 334 to 434 across and the upper one 354
    // to 454. The higher z gets the touch.
    begin(eng::Vec2(394, 610));
    move(eng::Vec2(444, 610));
    EXPECT_EQ(above->sticker->getPosition(), eng::Vec2(454, 620));
    EXPECT_EQ(below->sticker->getPosition(), eng::Vec2(384, 600));
    // A grab sets the tag to 10 and a lift to 1, so a tag still unset proves that the lower
    // sticker never took the touch.
    EXPECT_EQ(below->sticker->getTag(), eng::Node::INVALID_TAG);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"Tap button.mp3"});
    end(eng::Vec2(444, 610));
    EXPECT_FALSE(isStikerInUse);
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"Tap button.mp3", "put tap.mp3"}));
}

TEST_F(StickerWidgetTest, AfterStikerTouchDisableNoGestureChangesTheSticker) {
    // The close button is listed here besides the two holding gestures, because disabling touch
    // must also keep the widget from being removed.
    const struct {
        const char* name;
        std::function<eng::Vec2(ScaleRotSprite*)> grab;
    } gestures[] = {
        {"body", [](ScaleRotSprite*) { return eng::Vec2(384, 600); }},
        {"handle", [this](ScaleRotSprite* w) { return centreOf(w->handle); }},
        {"close", [this](ScaleRotSprite* w) { return centreOf(w->closeButton); }},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        audio()->clearEvents();
        ScaleRotSprite* w = sticker();
        w->StikerTouchDisable();
        // No time has passed since the widget was built, so its controls are still opaque and
        // would react if touch were enabled.
        const eng::Vec2 at = g.grab(w);
        begin(at);
        move(at + eng::Vec2(80, -60));
        end(at + eng::Vec2(80, -60));
        EXPECT_EQ(w->getParent(), screen_);
        EXPECT_EQ(w->sticker->getPosition(), eng::Vec2(384, 600));
        EXPECT_FLOAT_EQ(w->sticker->getRotation(), 0.0f);
        EXPECT_FLOAT_EQ(w->sticker->getScale(), 1.0f);
        EXPECT_TRUE(plays().empty());
        EXPECT_FALSE(isStikerInUse);
        w->removeFromParent();
    }
}

TEST_F(StickerWidgetTest, ACancelledTouchEndsTheGestureLikeALift) {
    const std::vector<Grab> gestures = holdingGestures();
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        audio()->clearEvents();
        ScaleRotSprite* w = sticker();
        const eng::Vec2 at = g.grab(w);
        begin(at);
        move(at + eng::Vec2(30, 30));
        ASSERT_TRUE(isStikerInUse);
        ASSERT_TRUE(isStikerTap);
        cancel(at + eng::Vec2(30, 30));
        EXPECT_FALSE(isStikerInUse);
        EXPECT_FALSE(isStikerTap);
        // A drag marks the sticker and a handle hold marks the handle, so both tags are checked
        // whichever gesture ran.
        EXPECT_EQ(w->sticker->getTag() == 10 || w->handle->getTag() == 10, false);
        EXPECT_EQ(w->handle->getColor(), eng::Color3B(255, 255, 255));
        EXPECT_EQ(playedFiles(), (std::vector<std::string>{"Tap button.mp3", "put tap.mp3"}));
        // Longer than the 1.5 second delay and the short fade after it: the cancel has to restart
        // the countdown as a lift does.
        advance(1.7);
        EXPECT_EQ(controls(w), faded());

        // Another sticker takes the next touch.
        ScaleRotSprite* other = sticker(eng::Vec2(600, 300), 2, 1002);
        // A different touch id, and a point well away from the first widget, so only the second
        // sticker can answer.
        begin(eng::Vec2(600, 300), 1);
        move(eng::Vec2(620, 300), 1);
        EXPECT_EQ(other->sticker->getPosition(), eng::Vec2(620, 300));
        end(eng::Vec2(620, 300), 1);
        w->removeFromParent();
        other->removeFromParent();
    }
}

TEST_F(StickerWidgetTest, AGestureWhoseLiftWasLostEndsWhenTheNextTouchBegins) {
    // As in the scenes that lock touch by switching the whole dispatcher off: the finger
    // lifts while nothing hears it, and the next touch lands far away on another sticker.
    const std::vector<Grab> gestures = holdingGestures();
    eng::EventDispatcher* dispatcher = director()->getEventDispatcher();
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        ScaleRotSprite* w = sticker();
        ScaleRotSprite* far = sticker(eng::Vec2(200, 200), 2, 1002);
        const eng::Vec2 at = g.grab(w);
        begin(at);
        move(at + eng::Vec2(20, 20));
        // The state at the moment the lift is lost. The later moves are compared with it, since a
        // gesture still alive would drag, turn or scale this sticker towards the new finger.
        const eng::Vec2 position = w->sticker->getPosition();
        const float rotation = w->sticker->getRotation();
        const float scale = w->sticker->getScale();
        // With the dispatcher off the lift reaches no listener. It must be back on before the next
        // touch, which is what ends the old gesture.
        dispatcher->setEnabled(false);
        end(at + eng::Vec2(20, 20));
        dispatcher->setEnabled(true);
        ASSERT_TRUE(isStikerInUse) << "the lift was not heard";
        // Cleared only now, so the list below starts with the sound of the lost gesture ending and
        // not with that of its beginning.
        audio()->clearEvents();

        begin(eng::Vec2(200, 200));
        // The lost gesture ends first, as a lift would; the new touch takes the other sticker.
        EXPECT_EQ(playedFiles(), (std::vector<std::string>{"put tap.mp3", "Tap button.mp3"}));
        EXPECT_EQ(w->sticker->getTag() == 10 || w->handle->getTag() == 10, false);
        EXPECT_EQ(w->handle->getColor(), eng::Color3B(255, 255, 255));
        EXPECT_EQ(far->sticker->getTag(), 10);
        for (eng::Vec2 p : {eng::Vec2(150, 260), eng::Vec2(100, 320)}) {
            move(p);
            EXPECT_EQ(w->sticker->getPosition(), position);
            EXPECT_FLOAT_EQ(w->sticker->getRotation(), rotation);
            EXPECT_FLOAT_EQ(w->sticker->getScale(), scale);
        }
        EXPECT_EQ(far->sticker->getPosition(), eng::Vec2(100, 320));
        end(eng::Vec2(100, 320));
        EXPECT_FALSE(isStikerInUse);
        advance(1.7);
        EXPECT_EQ(controls(w), faded());
        w->removeFromParent();
        far->removeFromParent();
    }
}

TEST_F(StickerWidgetTest, ASecondFingerDoesNotDragTheStickerHeldByTheFirst) {
    ScaleRotSprite* w = sticker();
    begin(eng::Vec2(384, 600), 0);
    move(eng::Vec2(400, 600), 0);
    begin(eng::Vec2(600, 900), 1);  // far off: it ends the first finger's gesture
    move(eng::Vec2(620, 900), 1);
    // The first finger is still down, but its gesture is over: the sticker stays at 400 and does
    // not follow to 420. Its late lift below must leave the flag down as well.
    move(eng::Vec2(420, 600), 0);
    EXPECT_EQ(w->sticker->getPosition(), eng::Vec2(400, 600));
    end(eng::Vec2(620, 900), 1);
    end(eng::Vec2(420, 600), 0);
    EXPECT_FALSE(isStikerInUse);
}

TEST_F(StickerWidgetTest, ReplacingTheSceneMidGestureClearsTheFlags) {
    const std::vector<Grab> gestures = holdingGestures();
    int id = 0;
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        // Not used again once the scene has been replaced, because the old screen takes the widget
        // with it; hence no removal at the end of the loop.
        ScaleRotSprite* w = sticker();
        const eng::Vec2 at = g.grab(w);
        begin(at, id);
        move(at + eng::Vec2(10, 10), id);
        ASSERT_TRUE(isStikerInUse);
        ASSERT_TRUE(isStikerTap);

        // The next screen: its finger is never lifted on the old one.
        runFinishScreen();
        // The flags outlive the widget that raised them, and no lift has come, so the widget's
        // departure itself has to lower them.
        EXPECT_FALSE(isStikerInUse);
        EXPECT_FALSE(isStikerTap);
        ScaleRotSprite* next = sticker(eng::Vec2(300, 300));
        begin(eng::Vec2(300, 300), id + 1);
        EXPECT_TRUE(isStikerInUse);
        move(eng::Vec2(320, 330), id + 1);
        EXPECT_EQ(next->sticker->getPosition(), eng::Vec2(320, 330));
        end(eng::Vec2(320, 330), id + 1);
        // The old finger lifts only now, after the new screen has completed a gesture of its own.
        // The ids then advance by two, so no round reuses a finger of the one before.
        end(at, id);
        id += 2;
    }
}

TEST_F(StickerWidgetTest, VisitStikerDrawsTheStickerAloneWithItsOwnTransform) {
    solid("long.png", 100, 40, eng::Color4B(255, 0, 0, 255));
    ScaleRotSprite* w = sticker(eng::Vec2(384, 600), 1, 1001, "long.png");
    w->sticker->setRotation(90);
    w->sticker->setScale(1.5f);

    // One pixel for each unit of the widget's space. Drawing starts at the widget and not at the
    // layer, so the layer's 0.8 vertical scale does not apply and the sticker's centre is at (384,
    // 600).
    eng::RenderTexture* rt = eng::RenderTexture::create(768, 1024);
    rt->begin();
    w->visitStiker();
    rt->end();

    const eng::Color4B red(255, 0, 0, 255);
    const eng::Color4B clear(0, 0, 0, 0);
    // Turned upright and one and a half times as large: 60 wide, 150 tall.
    EXPECT_EQ(rt->getPixel(384, 600), red);
    // The half height is 75 and the half width 30, so 70 up or down and 25 to the side are just
    // inside the picture.
    EXPECT_EQ(rt->getPixel(384, 600 + 70), red);
    EXPECT_EQ(rt->getPixel(384, 600 - 70), red);
    EXPECT_EQ(rt->getPixel(384 + 25, 600), red);
    // Where the frame, close button and handle would be drawn: nothing.
    EXPECT_EQ(rt->getPixel(384 + 40, 600), clear);
    // The frame would reach 120 x 1.5 / 2 = 90 units from the centre, so 80 across and 85 up lie
    // on it but outside the sticker.
    EXPECT_EQ(rt->getPixel(384 + 80, 600), clear);
    EXPECT_EQ(rt->getPixel(384, 600 + 85), clear);

    // Drawing the sticker alone must not leave the controls hidden, or they would be missing from
    // the next ordinary frame.
    for (eng::Sprite* s : {w->frame, w->closeButton, w->handle}) EXPECT_TRUE(s->isVisible());
    // Drawn whole, the widget shows its frame there.
    eng::RenderTexture* whole = eng::RenderTexture::create(768, 1024);
    whole->begin();
    w->visit();
    whole->end();
    EXPECT_EQ(whole->getPixel(384 + 80, 600), eng::Color4B(0, 0, 255, 255));
}

}  // namespace
