// Scenes pass a count of -1 to keep a hint going until they hide it (the dough's up-and-down
// hand, the dip's blinking hand).

#include <functional>
#include <vector>

#include "SoundTestKit.h"
#include "engine/core/Sprite.h"
#include "toolkit/HintAnimation.h"

namespace {

using tk1::ToolkitFixture;

class HintUntilHiddenTest : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        picture("Common_Indication_Hand.png", 60, 80);
        picture("Common_Indication_Round.png", 90, 90);
        picture("Common_ArrowIndication.png", 40, 70);
        eng::Layer* layer = runLayerScene();
        hint_ = HintAnimation::create();
        ASSERT_NE(hint_, nullptr);
        layer->addChild(hint_, 40);
        t0_ = now();
    }

    // Runs frames until the one at elapsed time t (from t0_) has run.
    void runTo(double t) {
        while (now() < t0_ + t + frame() / 2) frames(1);
    }

    HintAnimation* hint_ = nullptr;
    double t0_ = 0;
};

TEST_F(HintUntilHiddenTest, BlinkWithANegativeCountGoesOnUntilHideHint) {
    eng::Sprite* hand = hint_->hand;
    hint_->BlinkHint(eng::Vec2(250, 260), 1.0f, -1);
    int blinks = 0;
    bool wasOpaque = false;
    while (now() < t0_ + 30.5) {
        frames(1);
        const bool opaque = hand->getOpacity() == 255;
        if (opaque && !wasOpaque) ++blinks;
        wasOpaque = opaque;
    }
    // 1.2 s a blink from 1.0 s on, each opaque 0.3 s into it.
    EXPECT_EQ(blinks, 25);
    EXPECT_GT(hand->getNumberOfRunningActions(), 0u);

    hint_->HideHint();
    advance(3.0);
    EXPECT_EQ(hand->getOpacity(), 0);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
}

TEST_F(HintUntilHiddenTest, DragsWithANegativeCountKeepRepeatingUntilHidden) {
    struct Case {
        const char* name;
        std::function<void(HintAnimation*)> start;
        std::vector<std::pair<double, eng::Vec2>> timeline;  // long after a few repeats
    };
    const Case cases[] = {
        // 2 s a leg after 0.5 s: back home at 0.5 + 4k, at the far point 2 s later.
        {"two-way",
         [](HintAnimation* h) { h->TwoWayHintAnimation(0.5f, 100, 200, 300, 400, -1, 2); },
         {{40.5, {100, 200}}, {42.5, {300, 400}}, {81.5, {200, 300}}}},
        // 1.2 s a drag (1 s move, 0.2 s back at the start), offset 50 to the right.
        {"one-way",
         [](HintAnimation* h) { h->OneWayHintAnimation(0, 100, 200, 400, 200, -1, 1); },
         {{12.0 + 0.5, {300, 200}}, {60.0 + 0.25, {225, 200}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Sprite* hand = hint_->hand;
        c.start(hint_);
        t0_ = now();
        for (const auto& [t, at] : c.timeline) {
            runTo(t);
            SCOPED_TRACE(t);
            EXPECT_NEAR(hand->getPositionX(), at.x, 0.5f);
            EXPECT_NEAR(hand->getPositionY(), at.y, 0.5f);
            EXPECT_TRUE(hand->isVisible());
            EXPECT_EQ(hand->getOpacity(), 255);
        }
        EXPECT_GT(hand->getNumberOfRunningActions(), 0u);
        hint_->HideHint();
        frames(1);
        EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(hand->getOpacity(), 0);
    }
}

TEST_F(HintUntilHiddenTest, AnEndlessTwoWayHintWithoutTimeSettlesAtTheFirstPoint) {
    eng::Sprite* hand = hint_->hand;
    hint_->TwoWayHintAnimation(0.2f, 100, 200, 300, 400, -1, 0);
    runTo(0.2 + 2 * frame());
    EXPECT_EQ(hand->getPosition(), eng::Vec2(100, 200));
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getOpacity(), 255);
}

}  // namespace
