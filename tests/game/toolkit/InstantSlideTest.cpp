// A slide with duration factor 0 jumps the whole 1000 units once its delay has passed.

#include "SoundTestKit.h"
#include "engine/core/Sprite.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/SpriteFactory.h"

namespace {

using tk1::ToolkitFixture;

using InstantSlideTest = ToolkitFixture;

// Each case is checked on two neighbouring frames: the last one inside the delay, where nothing
// may have changed, and the next, where the whole move must be done.
TEST_F(InstantSlideTest, ASlideWithoutTimeJumpsRightAfterItsDelay) {
    eng::Layer* layer = runLayerScene();
    picture("tool.png", 100, 50);
    const float w = director()->getWinSize().width;
    const struct {
        const char* name;
        bool enter, right;
        // The distance is 1000 units in the direction of travel: leaving to the left from 384 ends
        // at 384 - 1000 = -616.
        float from, to;
        bool visibleAfter;
    } cases[] = {
        {"enter from the left", true, false, -500, 500, true},
        {"enter from the right", true, true, w + 500, w - 500, true},
        {"exit to the left", false, false, 384, -616, false},
        {"exit to the right", false, true, 384, 1384, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Sprite* s = createSprite(layer, "tool.png", eng::Vec2(c.from, 500));
        // An entering sprite starts hidden and a leaving one visible, so the slide has to flip the
        // flag in both cases.
        s->setVisible(!c.enter);
        const double t0 = now();
        if (c.enter) enterTool(s, c.right, 0.3f, 0);
        else exitTool(s, c.right, 0.3f, 0);
        while (now() < t0 + 0.3 - frame() / 2) frames(1);
        // The loop stopped half a frame short of 0.3 s, so the frame at 0.3 s has not run yet.
        EXPECT_FLOAT_EQ(s->getPositionX(), c.from);
        EXPECT_EQ(s->isVisible(), !c.enter);
        frames(1);  // the frame at 0.3 s
        EXPECT_FLOAT_EQ(s->getPositionX(), c.to);
        EXPECT_EQ(s->isVisible(), c.visibleAfter);
        s->removeFromParent();
    }
}

}  // namespace
