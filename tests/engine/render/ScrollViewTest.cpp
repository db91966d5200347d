/*
 * Drives a scroll view with made-up touches and with offsets set by code, then checks where its
 * content offset ends up. The fixture runs a scene, panel() puts a horizontal view into it, drag()
 * plays the finger, and advance() or frames() let the motion after a release go on. Offsets fall
 * below zero as the content moves left or down, so the lower limit is the view size minus the
 * content size and the upper limit is zero. The last test works without touches: it renders the
 * view into a small target and compares pixels.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/draw/Renderer.h"
#include "engine/core/input/EventDispatcher.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/render/ScrollView.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"

namespace eng {
namespace {

// Touches are sent with y counted from the top, while the tests think in GL points counted from
// the bottom. A GL y of 850 is sent as 1024 - 850 = 174.
constexpr float kH = 1024;

class ScrollViewTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = Scene::create();
        runScene(scene_);
    }

    // The tub panel: a 768 x 342 view at (0, 682) onto 2200 x 342 of content.
    ScrollView* panel() {
        ScrollView* view = ScrollView::create(Size(768, 342));
        view->setDirection(ScrollView::Direction::HORIZONTAL);
        // Without bounce a drag stops dead at the limits, which the limit tests rely on; the
        // overshoot test turns it on again.
        view->setBounceable(false);
        view->setContentSize(Size(2200, 342));
        view->setPosition(Vec2(0, 682));
        scene_->addChild(view);
        return view;
    }

    // A drag of touch 0 in GL points, with `steps` moves, released at the end point.
    void drag(Vec2 from, Vec2 to, int steps = 4) {
        touchBegin(0, from.x, kH - from.y);
        for (int i = 1; i <= steps; ++i) {
            // The cast keeps the fraction: with integers 1 / 4 would be 0 and the finger would
            // jump at the last step. The last step gives exactly `to`, so the release adds no
            // movement of its own. `steps` must be at least 1 for any move to be sent.
            Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
            touchMove(0, p.x, kH - p.y);
        }
        touchEnd(0, to.x, kH - to.y);
    }

    Scene* scene_ = nullptr;
};

TEST_F(ScrollViewTest, FingerScrollingStaysWithinTheOffsetLimits) {
    ScrollView* view = panel();
    // 768 - 2200 = -1432 is the offset at which the right edge of the content meets the right edge
    // of the view.
    EXPECT_EQ(view->minContainerOffset(), Vec2(768 - 2200, 0));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    // A pull to the right from offset 0, which is already the upper limit, so nothing may move.
    drag({300, 850}, {500, 850});
    advance(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    drag({600, 850}, {100, 800});  // the vertical part is ignored
    EXPECT_EQ(view->getContentOffset(), Vec2(-500, 0));
    advance(2);  // the glide after a quick release goes on, within the limits
    EXPECT_LT(view->getContentOffset().x, -500);
    // Each drag pulls 650 points to the left, 2600 in all, which is more than the whole range of
    // 1432. The lower limit is therefore reached however far the glides went.
    for (int i = 0; i < 4; ++i) {
        drag({700, 850}, {50, 850});
        advance(2);
    }
    EXPECT_EQ(view->getContentOffset(), Vec2(768 - 2200, 0));
}

TEST_F(ScrollViewTest, OffsetsSetByCodeAreNotClamped) {
    ScrollView* view = panel();
    // With limits of -1432 and 0, the first offset is too low and the second too high; the second
    // and third also move the axis that a finger cannot scroll. The wait shows that nothing pulls
    // them back later.
    const Vec2 cases[] = {{-5000, 0}, {300, 50}, {-100, -900}};
    for (const Vec2& offset : cases) {
        view->setContentOffset(offset);
        advance(0.5);
        EXPECT_EQ(view->getContentOffset(), offset);
    }
    // The animated form may also end past the limit of -1432; half a second is enough for it to
    // arrive.
    view->setContentOffset(Vec2(-2000, 0), true);
    advance(0.5);
    EXPECT_EQ(view->getContentOffset(), Vec2(-2000, 0));
}

TEST_F(ScrollViewTest, AVerticalFridgeScrollsBetweenItsEnds) {
    ScrollView* view = ScrollView::create(Size(768, 1024));
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setBounceable(false);
    view->setContentSize(Size(768, 1881));
    // The content is 1881 high in a view of 1024, so 1024 - 1881 = -857 shows its top end. The
    // test starts there, at the lowest offset.
    view->getContainer()->setPositionY(-857);
    scene_->addChild(view);
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -857));
    drag({400, 600}, {400, 300});  // content pulled down: already at the lowest offset
    advance(2);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -857));
    // The finger covers 700 points, from -857 to -157, and the glide has to bring the remaining
    // 157. It then stops at 0, and the 100 points sideways do not count.
    drag({400, 200}, {300, 900}, 10);
    advance(3);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, WithBounceADragMayOvershootAndSpringsBack) {
    ScrollView* view = panel();
    view->setBounceable(true);
    touchBegin(0, 300, kH - 850);
    touchMove(0, 400, kH - 850);
    touchMove(0, 400.5f, kH - 850);
    // The offset follows the finger one to one even past the limit of 0: 400.5 - 300 = 100.5.
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 100.5f);
    touchEnd(0, 400.5f, kH - 850);
    // The small extra time lets the last frame of the spring-back land before the offset is
    // compared.
    advance(ScrollView::kBounceDuration + 0.05);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isMoving());
}

TEST_F(ScrollViewTest, StoppingTheRemainingMotion) {
    ScrollView* view = panel();
    drag({700, 850}, {300, 850});
    frames(3);
    // The glide must still be running here, or the stop below would prove nothing.
    ASSERT_TRUE(view->isMoving());
    view->stopAnimatedContentOffset();
    Vec2 stopped = view->getContentOffset();
    advance(1);
    EXPECT_EQ(view->getContentOffset(), stopped);

    view->setContentOffset(Vec2(-1000, 0), true);
    frames(2);
    view->stopAnimatedContentOffset();
    stopped = view->getContentOffset();
    advance(1);
    EXPECT_EQ(view->getContentOffset(), stopped);
    // Being short of the target shows that the animation was cut off and had not simply finished.
    EXPECT_NE(stopped, Vec2(-1000, 0));
}

TEST_F(ScrollViewTest, TouchSwitchAndTouchesOutsideTheView) {
    ScrollView* view = panel();
    view->setTouchEnabled(false);
    drag({700, 850}, {300, 850});
    advance(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setTouchEnabled(true);
    // The view covers y from 682 to 1024, so a touch that begins at 500 misses it.
    drag({700, 500}, {300, 500});  // below the view
    advance(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    drag({700, 850}, {300, 850});
    EXPECT_EQ(view->getContentOffset(), Vec2(-400, 0));

    // Switched off in the middle of a drag: the drag ends where it is.
    view->stopAnimatedContentOffset();
    // The drag above left the offset at -400. Its glide had to be stopped first, or it would go on
    // moving the offset set here.
    view->setContentOffset(Vec2(0, 0));
    touchBegin(0, 700, kH - 850);
    touchMove(0, 600, kH - 850);
    view->setTouchEnabled(false);
    touchMove(0, 200, kH - 850);
    touchEnd(0, 200, kH - 850);
    advance(1);
    // Only the 100 points moved before the switch count; the 400 that follow, and the release,
    // change nothing.
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, 0));
}

TEST_F(ScrollViewTest, DoesNotSwallowAndReportsEveryScroll) {
    Layer* below = Layer::create();
    scene_->addChild(below);
    int began = 0, moved = 0, ended = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // The count is above zero after the increment, so this returns true and claims the touch;
    // without that the listener would get no moves and no end.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++began > 0; };
    listener->onTouchMoved = [&](Touch*, Event*) { ++moved; };
    listener->onTouchEnded = [&](Touch*, Event*) { ++ended; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    ScrollView* view = panel();
    int reports = 0;
    view->setScrollCallback([&](ScrollView* sender) {
        EXPECT_EQ(sender, view);
        ++reports;
    });
    drag({700, 850}, {500, 850});
    EXPECT_EQ(began, 1);
    EXPECT_EQ(moved, 4);
    EXPECT_EQ(ended, 1);
    // One report for each of the four moves of drag(). The count is read before any time is
    // advanced, so the glide is not in it.
    EXPECT_EQ(reports, 4);
    EXPECT_FALSE(view->isSwallowTouches());
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerAndAreClippedToTheView) {
    writePng(assetDir() + "red.png", 20, 20, Color4B(255, 0, 0, 255));
    ScrollView* view = ScrollView::create(Size(10, 10));
    view->setPosition(Vec2(5, 5));
    Sprite* content = Sprite::create("red.png");
    // With the corner as anchor the sprite spans 2 to 22 on both axes (5 for the view, -3 for the
    // offset) and covers the whole view. Anchored at its centre it would end at 12 and leave part
    // of the view blue.
    content->setAnchorPoint(Vec2(0, 0));
    view->addChild(content);
    EXPECT_EQ(content->getParent(), view->getContainer());
    view->setContentOffset(Vec2(-3, -3));

    Renderer target(20, 20);
    target.clear(Color4F(0, 0, 1, 1));
    view->visit(target, AffineTransform::IDENTITY);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The view's 10 x 10 square at (5, 5), with the far edges excluded: pixels 5 to 14 are
            // red. The sprite reaches beyond them, so blue there is the work of the clipping.
            bool inside = x >= 5 && x < 15 && y >= 5 && y < 15;
            Color4B expected = inside ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
            ASSERT_EQ(target.getPixelAt(x, y), expected) << x << "," << y;
        }
    }
    // Removing the children empties the container but must leave the container itself attached to
    // the view.
    view->removeAllChildren();
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(view->getContainer()->getParent(), view);
}

}  // namespace
}  // namespace eng
