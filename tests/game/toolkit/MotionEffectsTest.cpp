/*
 * Runs motion helpers on sprites in a live scene and compares scale, position, visibility, z-order
 * and sound events with fixed times. The tests step the clock frame by frame from a t0 read just
 * before the helper starts. Because now() is the time of the frame that will run next, a check at
 * time t needs the frame at t to have run first. The helpers that only compute a value, for
 * geometry and colours, are checked from plain tables.
 */
#include <algorithm>
#include <vector>

#include "engine/core/GLView.h"
#include "engine/core/Sprite.h"
#include "SoundTestKit.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SpriteFactory.h"

namespace {

using tk1::ToolkitFixture;

class MotionEffectsTest : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        layer_ = runLayerScene();
        picture("tool.png", 100, 50);
    }

    eng::Sprite* tool(float x, float y = 500) {
        return createSprite(layer_, "tool.png", eng::Vec2(x, y));
    }

    // Runs frames until the one at t0 + t has run (elapsed t for an action run at t0).
    void runUntil(double t0, double t) {
        while (now() < t0 + t + frame() / 2) frames(1);
    }

    eng::Layer* layer_ = nullptr;
};

// The window gives RX = 1 and RY = 1.25, so r is their mean, 1.125. One sprite starts below r and
// the other uneven, to show that the end scale does not depend on the start.
TEST_F(MotionEffectsTest, TapEffectBouncesToRFromAnyScaleEvenTwiceInARow) {
    view()->setDesignResolutionSize(768, 1280, eng::ResolutionPolicy::EXACT_FIT);
    const float r = ScreenRatio::R();
    ASSERT_FLOAT_EQ(r, 1.125f);

    eng::Sprite* half = tool(200);
    half->setScale(0.5f);
    eng::Sprite* factory = tool(400);  // (RX, RY) = (1, 1.25) from the factory
    ASSERT_FLOAT_EQ(factory->getScaleY(), 1.25f);
    const double t0 = now();
    TapEffect(half);
    TapEffect(factory);

    float peak = 0;
    bool away = false, second = false;
    // Stops just before the frame at 0.4 s, the one in which the bounce must land. Half a frame of
    // slack keeps rounding in the clock from adding or losing a frame.
    while (now() < t0 + 0.4 - frame() / 2) {
        frames(1);
        peak = std::max(peak, half->getScale());
        away = away || half->getScale() != r;
        if (!second && now() - t0 > 0.1 - frame() / 2) {
            second = true;
            TapEffect(factory);  // a second tap 0.1 s into the first bounce: both run
            EXPECT_EQ(factory->getNumberOfRunningActions(), 2u);
        }
    }
    // The peak is 1.1 x 1.125 = 1.2375. Frames sample the curve and may miss its top, hence the
    // tolerance of 2% of r.
    EXPECT_NEAR(peak, 1.1f * r, 0.02f * r);
    EXPECT_TRUE(away);
    runUntil(t0, 0.4);
    EXPECT_FLOAT_EQ(half->getScaleX(), r);
    EXPECT_FLOAT_EQ(half->getScaleY(), r);
    // The second tap came at 0.1 s and its bounce also takes 0.4 s, so it lands at 0.5 s; one more
    // frame is allowed.
    runUntil(t0, 0.5 + frame());
    EXPECT_FLOAT_EQ(factory->getScaleX(), r);
    EXPECT_FLOAT_EQ(factory->getScaleY(), r);
    frames(1);
    EXPECT_EQ(factory->getNumberOfRunningActions(), 0u);
}

TEST_F(MotionEffectsTest, ScaleInOutPulsesUntilItsTagIsStopped) {
    eng::Sprite* button = tool(384);
    const double t0 = now();
    ScaleInOutEffect(button);
    ASSERT_NE(button->getActionByTag(kScaleInOutEffectTag), nullptr);
    // One pulse lasts 1 s, half up and half down. The row at 2.25 s is halfway up the third pulse:
    // 1 + 0.1 x 0.25 / 0.5 = 1.05.
    const struct { double t; float scale; } table[] = {
        {0.5, 1.1f}, {1.0, 1.0f}, {1.5, 1.1f}, {2.0, 1.0f}, {2.25, 1.05f}};
    for (const auto& row : table) {
        runUntil(t0, row.t);
        EXPECT_NEAR(button->getScale(), row.scale, 1e-4) << row.t;
    }
    button->stopActionByTag(kScaleInOutEffectTag);
    advance(1.0);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(button->getScale(), 1.05f, 1e-4);  // not restored
}

struct SlideCase {
    const char* name;
    bool enter;
    bool right;
    float x;
    float delay, d;
    bool startsVisible;
    // Times must rise from row to row, since runUntil can only step forwards.
    std::vector<std::pair<double, float>> timetable;  // elapsed -> x
    double hiddenUntil;  // enter: hidden before this time; exit: hidden from it (-1 none)
};

TEST_F(MotionEffectsTest, EnterAndExitToolFollowTheirTimetables) {
    const float w = director()->getWinSize().width;
    // Each slide covers 1000 units and splits d into 0.8 for the travel and 0.1 for each half of a
    // 70 unit kick. Entering travels first: from -500 at 0.3 s to 500 at 1.1 s, back to 430 and to
    // 500 again at 1.3 s. Leaving kicks first: 384 to 454 and back by 0.1 s, then to 1384 at 0.5
    // s.
    const SlideCase cases[] = {
        {"enter from the left", true, false, -500, 0.3f, 1, false,
         {{0.3, -500}, {1.1, 500}, {1.2, 430}, {1.3, 500}}, 0.3},
        {"enter from the right", true, true, w + 500, 0.3f, 1, false,
         {{0.3, w + 500}, {1.1, w - 500}, {1.2, w - 430}, {1.3, w - 500}}, 0.3},
        {"exit to the right", false, true, 384, 0, 0.5f, true,
         {{0.05, 454}, {0.1, 384}, {0.5, 1384}}, 0.5},
        {"exit to the left", false, false, 384, 0, 0.5f, true,
         {{0.05, 314}, {0.1, 384}, {0.5, -616}}, 0.5},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Sprite* s = tool(c.x);
        s->setVisible(c.startsVisible);
        const double t0 = now();
        if (c.enter) enterTool(s, c.right, c.delay, c.d);
        else exitTool(s, c.right, c.delay, c.d);
        if (c.enter) {
            // Checks the frame before the delay ends and then the frame at its end, which pins the
            // moment of showing to one frame.
            runUntil(t0, c.hiddenUntil - frame());
            EXPECT_FALSE(s->isVisible());
            runUntil(t0, c.hiddenUntil);
            EXPECT_TRUE(s->isVisible());
        }
        for (const auto& [t, x] : c.timetable) {
            if (!c.enter && t >= c.hiddenUntil) {
                runUntil(t0, t - frame());
                EXPECT_TRUE(s->isVisible()) << t;
            }
            runUntil(t0, t);
            EXPECT_NEAR(s->getPositionX(), x, 1e-3) << t;
        }
        if (!c.enter) {
            EXPECT_FALSE(s->isVisible());
        }
        s->removeFromParent();
    }
}

TEST_F(MotionEffectsTest, SlidesActOnlyFromStrictlyBeyondTheirEdge) {
    const float w = director()->getWinSize().width;
    struct Guard {
        bool enter, right;
        float x;
        bool acts;
    };
    // Entering acts from x < 0 on the left or x > w on the right; leaving acts from x > 0 towards
    // the left or x < w towards the right. Standing exactly on the edge does nothing, and half a
    // unit past it is enough.
    const Guard cases[] = {
        {true, false, 0, false},      {true, false, -0.5f, true},  {true, false, 384, false},
        {true, true, w, false},       {true, true, w + 0.5f, true}, {true, true, 384, false},
        {false, false, 0, false},     {false, false, 0.5f, true},  {false, false, -300, false},
        {false, true, w, false},      {false, true, w - 0.5f, true}, {false, true, 2000, false},
    };
    for (const Guard& g : cases) {
        SCOPED_TRACE(testing::Message() << (g.enter ? "enter " : "exit ")
                                        << (g.right ? "right x=" : "left x=") << g.x);
        // A refused call must leave visibility alone; trying both values catches one that shows or
        // hides the sprite before its guard.
        for (bool visible : {false, true}) {
            eng::Sprite* s = tool(g.x);
            s->setVisible(visible);
            if (g.enter) enterTool(s, g.right, 0, 1);
            else exitTool(s, g.right, 0, 1);
            // Half of the 1 s slide, so a slide that was accepted still has its action running
            // when counted.
            advance(0.5);
            EXPECT_EQ(s->getNumberOfRunningActions() > 0, g.acts);
            if (!g.acts) {
                EXPECT_EQ(s->isVisible(), visible);
                EXPECT_EQ(s->getPositionX(), g.x);
            }
            s->removeFromParent();
        }
    }
}

TEST_F(MotionEffectsTest, ExitWithoutTimeIsGoneWithinAFrame) {
    eng::Sprite* s = tool(384);
    exitTool(s, true, 0, 0);
    // With no delay and no time, the 1000 unit travel from 384 to 1384 and the hiding fall into
    // one frame.
    frames(1);
    EXPECT_FALSE(s->isVisible());
    EXPECT_FLOAT_EQ(s->getPositionX(), 1384);
}

TEST_F(MotionEffectsTest, ToolBackCutsItsSoundAndDropsZOrderOnlyAfterTheMove) {
    for (bool dropsZ : {true, false}) {
        SCOPED_TRACE(dropsZ ? "ToolBackAction" : "ToolBackAction1");
        audio()->clearEvents();
        eng::Sprite* s = createSprite(layer_, "tool.png", eng::Vec2(600, 600), 5);
        const eng::Vec2 home(100, 100);
        const double t0 = now();
        if (dropsZ) ToolBackAction(s, home, 0.3f);
        else ToolBackAction1(s, home, 0.3f);

        while (now() < t0 + 0.75 - frame() / 2) {
            frames(1);
            EXPECT_EQ(s->getLocalZOrder(), 5) << now() - t0;
        }
        runUntil(t0, 0.75);
        EXPECT_EQ(s->getPosition(), home);
        EXPECT_EQ(s->getLocalZOrder(), dropsZ ? 1 : 5);

        const auto p = plays();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].file, "Tool back.mp3");
        EXPECT_FALSE(p[0].loop);
        EXPECT_NEAR(p[0].time - t0, 0.3, 1e-9);
        // The sound starts after the 0.3 s passed in and is stopped 0.2 s later, at 0.5 s, before
        // the 0.75 s at which the sprite is checked to be home.
        EXPECT_NEAR(stopTimeOf(p[0].id) - t0, 0.5, 1e-9);
        s->removeFromParent();
    }
}

TEST(MotionGeometryTest, RotateNodeToPointTurnsAnUpwardPictureTowardsB) {
    // The rows fit -90 minus the angle of a as seen from b: for (15, 15) and (5, 5) that angle is
    // 45, giving -135. The result is not brought into -180..180, as -270 shows for a on the left.
    const struct { eng::Vec2 a, b; float degrees; } cases[] = {
        {{0, 10}, {0, 0}, -180},   // a straight above b
        {{10, 0}, {0, 0}, -90},    // a to the right of b
        {{0, -10}, {0, 0}, 0},     // a below b: the picture already points at it
        {{-10, 0}, {0, 0}, -270},  // a to the left
        {{15, 15}, {5, 5}, -135},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(rotateNodeToPoint(c.a, c.b), c.degrees, 1e-4)
            << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
    }
}

TEST_F(MotionEffectsTest, IsObjectIntersectUsesTheBoxInItsParentElseTheUnscaledRect) {
    // Directly on the space node: the bounding box with the scale, edges inside.
    eng::Sprite* direct = tool(200, 200);
    direct->setScale(2);  // box x 100..300, y 150..250
    // Deeper: a container at (50, 50) scaled 2 puts the object's centre at (250, 250); the
    // test rectangle is the unscaled 100 x 50 around it: x 200..300, y 225..275.
    eng::Node* container = eng::Node::create();
    container->setPosition(50, 50);
    container->setScale(2);
    layer_->addChild(container);
    eng::Sprite* nested = createSprite(container, "tool.png", eng::Vec2(100, 100));
    nested->setScale(2);

    // (250, 240) lies inside the direct box only because its scale counts. (305, 250) lies outside
    // the nested rectangle, though both scales together would draw that sprite from x 50 to 450.
    const struct { eng::Sprite* object; eng::Vec2 point; bool inside; } cases[] = {
        {direct, {100, 200}, true},   {direct, {300, 250}, true},  {direct, {99.9f, 200}, false},
        {direct, {250, 240}, true},   {direct, {200, 251}, false},
        {nested, {200, 250}, true},   {nested, {300, 275}, true},  {nested, {199.9f, 250}, false},
        {nested, {305, 250}, false},  {nested, {250, 224}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isObjectIntersect(c.point, c.object, layer_), c.inside)
            << (c.object == direct ? "direct " : "nested ") << c.point.x << "," << c.point.y;
    }
    EXPECT_FALSE(isObjectIntersect(eng::Vec2(200, 200), nullptr, layer_));
    EXPECT_FALSE(isObjectIntersect(eng::Vec2(200, 200), direct, nullptr));
}

TEST(MotionColourTest, IceCreamColoursByFlavourAndWhiteOtherwise) {
    // Indices 1 to 7 have a colour; 0, 8 and -1 test both sides of that range.
    const struct { int index; eng::Color3B colour; } cases[] = {
        {1, {189, 77, 29}},   {2, {214, 52, 121}}, {3, {115, 67, 214}}, {4, {206, 147, 49}},
        {5, {74, 180, 47}},   {6, {247, 212, 70}}, {7, {255, 51, 41}},  {0, {255, 255, 255}},
        {8, {255, 255, 255}}, {-1, {255, 255, 255}},
    };
    for (const auto& c : cases) {
        const eng::Color3B got = getSelectedIceCreamColor(c.index);
        EXPECT_EQ(got.r, c.colour.r) << c.index;
        EXPECT_EQ(got.g, c.colour.g) << c.index;
        EXPECT_EQ(got.b, c.colour.b) << c.index;
    }
}

}  // namespace
