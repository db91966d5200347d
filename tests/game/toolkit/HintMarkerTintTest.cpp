// Scenes tint the overlay's round marker (a red marker over the spoon); the hint members
// move, fade and scale it but leave its colour alone.

#include <functional>

#include "SoundTestKit.h"
#include "engine/core/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "toolkit/HintAnimation.h"

namespace {

using tk1::ToolkitFixture;

class HintMarkerTintTest : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        ASSERT_TRUE(writePng(assetDir() + "Common_Indication_Round.png", 90, 90,
                             eng::Color4B(255, 255, 255, 255)));
        picture("Common_Indication_Hand.png", 60, 80);
        picture("Common_ArrowIndication.png", 40, 70);
        eng::Layer* layer = runLayerScene();
        hint_ = HintAnimation::create();
        ASSERT_NE(hint_, nullptr);
        layer->addChild(hint_, 20);
    }

    HintAnimation* hint_ = nullptr;
};

TEST_F(HintMarkerTintTest, TheTintSurvivesEveryMemberAndIsDrawn) {
    const eng::Color3B red(255, 0, 0);
    hint_->roundMarker->setColor(red);
    const eng::Vec2 p(300, 420);
    const std::function<void()> members[] = {
        [&] { hint_->RoundHint(p, 0); },
        [&] { hint_->HideRoundHint(); },
        [&] { hint_->BlinkHint(p); },
        [&] { hint_->HideHint(); },
        [&] { hint_->RoundHint(p, 0.5f); },
    };
    for (const auto& call : members) {
        call();
        advance(1.0);
        EXPECT_EQ(hint_->roundMarker->getColor(), red);
    }

    // The last RoundHint has shown the marker, opaque, over p.
    ASSERT_EQ(hint_->roundMarker->getOpacity(), 255);
    eng::RenderTexture* rt = eng::RenderTexture::create(768, 1024);
    rt->begin();
    hint_->visit();
    rt->end();
    EXPECT_EQ(rt->getPixel(300, 420), eng::Color4B(255, 0, 0, 255));
}

}  // namespace
