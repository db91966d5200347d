#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopcornTestKit.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "levels/gift_box/BoxView.h"
#include "levels/popcorn_cupcake/EatingView.h"
#include "shell/Level_screen.h"
#include "toolkit/HintAnimation.h"

using eng::AudioEvent;
using eng::Vec2;

namespace {

using namespace popcorn_test;

const Vec2 kParked(100000, 100000);
const Vec2 kSpoonHome(384, 380);
const Vec2 kMirrorShut(274, 521);

void expectNear(const Vec2& got, const Vec2& want, float tolerance = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

class PopCorn_ViewFinishTest : public PopcornFixture {
protected:
    eng::Vec2 worldOf(const eng::Node* n) const {
        return n->getParent()->convertToWorldSpace(n->getPosition());
    }
    // The photo's pixel at (x, y from its bottom).
    static eng::Color4B photoPixel(const PngPixels& png, int x, int y) {
        return png.at(x, png.height - 1 - y);
    }
};

// A box: the tap sound with nothing cut, a 2 s lock, the chosen box in the holder landing
// beside the machine, the panel away, and the spoon coming up with its blinking marker
// 3.5 s after the tap. Until then a touch on the spoon is not followed.
TEST_F(PopCorn_ViewFinishTest, ABoxLandsBesideTheMachineAndTheSpoonComesUp) {
    PopCorn_View* v = open();
    toBoxPanel(v);
    const size_t stopAlls = events(AudioEvent::Kind::StopAllEffects).size();
    const double t0 = now();
    tapNode(v->getPanelBox(2));
    EXPECT_EQ(playedFiles().back(), "Tap button.mp3");
    EXPECT_EQ(events(AudioEvent::Kind::StopAllEffects).size(), stopAlls) << "nothing is cut";
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kBoxChosen);
    EXPECT_EQ(v->getSelectedBox(), 2);
    EXPECT_FALSE(v->isBoxPanelShown());
    EXPECT_FALSE(listenerOn(v));
    EXPECT_TRUE(endsWith(textureOf(v->getPopcornBox()), "PV_PopcornBox_2.png"));
    EXPECT_TRUE(endsWith(textureOf(v->getBoxTop()), "PV_PopcornBox_Up_2.png"));

    advance(2.0 + 2 * frame());
    EXPECT_TRUE(listenerOn(v));
    EXPECT_EQ(v->getBoxHolder()->getPosition(), Vec2(770, 258));
    EXPECT_GT(v->getBoxPanel()->getPositionY(), 1e10f);
    // The spoon is still moving or pausing: the touch is not claimed, so no drag follows.
    advance(0.6);
    EXPECT_EQ(v->getSpoon()->getPosition(), kSpoonHome);
    touchNode(v->getSpoon());
    moveAt(v, Vec2(600, 600));
    upAt(v, Vec2(600, 600));
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kBoxChosen);
    EXPECT_EQ(v->getSpoon()->getPosition(), kSpoonHome);
    EXPECT_EQ(v->getChildByTag(1020), nullptr);

    advance(3.5 - (now() - t0) + 2 * frame());
    auto* marker = dynamic_cast<HintAnimation*>(v->getChildByTag(1020));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getLocalZOrder(), 1000);
    EXPECT_EQ(marker->roundMarker->getPosition(), Vec2(444, 335));
    // A box tap now finds no panel.
    tapNode(v->getPanelBox(4));
    EXPECT_EQ(v->getSelectedBox(), 2);
}

// The spoon taken: its click, the marker hidden, in front, the machine's glass sliding up.
// A cancelled touch lets it go like a lift.
TEST_F(PopCorn_ViewFinishTest, TakingTheSpoonOpensTheMachine) {
    PopCorn_View* v = open();
    toBoxPanel(v);
    pickBox(v);
    takeSpoon(v);
    EXPECT_EQ(playedFiles().back(), "other button.mp3");
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kSpoonInHand);
    EXPECT_FALSE(v->getChildByTag(1020)->isVisible());
    EXPECT_EQ(v->getSpoon()->getLocalZOrder(), 10);
    advance(0.5 + 2 * frame());
    EXPECT_EQ(v->getFrontMirror()->getPosition(), Vec2(254, 1271));

    moveAt(v, Vec2(500, 500));
    const Vec2 at = viewOf(v, Vec2(500, 500));
    touchCancel(0, at.x, at.y);
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kBoxChosen);
    EXPECT_TRUE(v->getLevelButton()->isVisible());
    advance(0.5 + 2 * frame());
    EXPECT_EQ(v->getSpoon()->getPosition(), kSpoonHome);
    EXPECT_EQ(v->getFrontMirror()->getPosition(), kMirrorShut);
}

// The 50-count: each move counts every kernel under the tip (a tip held still counts
// nothing); the hit that finds 49 or more shows the load, the voice and the marker over
// the box, once per grab. A release keeps the count, and the next grab's first hit shows it
// all again. The pour needs the load and 50 hits.
TEST_F(PopCorn_ViewFinishTest, FiftyCountedHitsFillTheSpoon) {
    PopCorn_View* v = open();
    toBoxPanel(v);
    pickBox(v);
    // Begun right over the lone kernel: a touch that does not move counts nothing.
    const Vec2 overLone = fingerForTip(kLoneKernelX, kLoneKernelY);
    const Vec2 spoonAt = v->getSpoon()->getPosition();
    downAt(v, spoonAt);
    advance(0.5);
    EXPECT_EQ(v->getScoopCount(), 0);

    scoopLone(v, 49);
    EXPECT_EQ(v->getScoopCount(), 49);
    expectNear(v->getSpoon()->getPosition(), overLone - Vec2(50, 0), 1.01f);
    EXPECT_FALSE(v->getLevelButton()->isVisible());
    EXPECT_FALSE(v->getSpoonLoad()->isVisible());
    EXPECT_TRUE(effectsOf("pop corn take in bucket.mp3").empty());
    // Over the target without the load: nothing.
    moveAt(v, pourFinger());
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kSpoonInHand);

    scoopLone(v, 1);
    EXPECT_EQ(v->getScoopCount(), 50);
    EXPECT_TRUE(v->getSpoonLoad()->isVisible());
    EXPECT_FLOAT_EQ(v->getSpoonLoad()->getScale(), 1.0f);
    EXPECT_TRUE(v->isScoopVoicePlayed());
    EXPECT_EQ(effectsOf("pop corn take in bucket.mp3").size(), 1u);
    auto* marker = dynamic_cast<HintAnimation*>(v->getChildByTag(1021));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getLocalZOrder(), 1000);
    EXPECT_EQ(marker->roundMarker->getPosition(), Vec2(762, 382));
    // One move over the pile counts all 79 of it; no second voice or marker.
    moveAt(v, fingerForTip(kPileX, kPileY));
    EXPECT_EQ(v->getScoopCount(), 129);
    EXPECT_EQ(effectsOf("pop corn take in bucket.mp3").size(), 1u);
    size_t markers = 0;
    for (eng::Node* child : v->getChildren()) markers += child->getTag() == 1021;
    EXPECT_EQ(markers, 1u);

    // Let go before the pour.
    upAt(v, fingerForTip(kPileX, kPileY));
    EXPECT_TRUE(v->getLevelButton()->isVisible());
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kBoxChosen);
    EXPECT_EQ(v->getChildByTag(1021), nullptr);
    EXPECT_FALSE(v->isScoopVoicePlayed());
    EXPECT_FALSE(v->getSpoonLoad()->isVisible());
    EXPECT_EQ(v->getScoopCount(), 129);
    advance(0.5 + 2 * frame());
    EXPECT_EQ(v->getSpoon()->getPosition(), kSpoonHome);
    EXPECT_EQ(v->getSpoon()->getLocalZOrder(), 0);
    EXPECT_EQ(v->getFrontMirror()->getPosition(), kMirrorShut);

    // The next grab: the first hit shows the load, the voice and the marker again.
    takeSpoon(v);
    scoopLone(v, 1);
    EXPECT_EQ(v->getScoopCount(), 130);
    EXPECT_TRUE(v->getSpoonLoad()->isVisible());
    EXPECT_EQ(effectsOf("pop corn take in bucket.mp3").size(), 2u);
    EXPECT_NE(v->getChildByTag(1021), nullptr);
    moveAt(v, pourFinger());
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kPoured);
}

// The pour, during the drag: the popcorn grows in the box, the glass closes, the spoon goes,
// touch is locked 3 s; the photo and the rising eat and gift buttons come at 1.2 s, the burst
// at 2 s. Lifting the finger afterwards does nothing more.
TEST_F(PopCorn_ViewFinishTest, ThePourFillsTheBoxAndTheFinishFollows) {
    PopCorn_View* v = open();
    toBoxPanel(v);
    pickBox(v);
    takeSpoon(v);
    scoopLone(v, 50);
    const double t0 = now();
    moveAt(v, pourFinger());
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kPoured);
    EXPECT_TRUE(v->getLevelButton()->isVisible());
    EXPECT_FALSE(listenerOn(v));
    EXPECT_EQ(v->getSpoon()->getPosition(), kParked);
    EXPECT_EQ(v->getSpoonLoad()->getPosition(), kParked);
    EXPECT_EQ(v->getChildByTag(1021), nullptr);

    advance(0.5 + 2 * frame());
    const float grown[] = {0.9f, 0.8f, 0.7f};
    for (int m = 1; m <= 3; ++m) EXPECT_FLOAT_EQ(v->getPopcornMound(m)->getScale(), grown[m - 1]);
    EXPECT_EQ(v->getFrontMirror()->getPosition(), kMirrorShut);
    EXPECT_FALSE(v->isFinishShown());
    EXPECT_FALSE(readPng(written("itemImage_0.png")).ok);

    advance(1.2 - (now() - t0) + frame());
    EXPECT_TRUE(v->isFinishShown());
    EXPECT_TRUE(readPng(written("itemImage_0.png")).ok);
    advance(0.8);
    const auto bursts = effectsOf("PARTICLE.mp3");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0].time - t0, 2.0, 1.5 * frame());
    eng::ParticleSystem* burst = nullptr;
    for (eng::Node* child : v->getChildren())
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(child)) burst = p;
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), Vec2(384, 512));
    EXPECT_EQ(burst->getLocalZOrder(), 1000);

    // The finish swallows every tap but eat and gift, the level button's included.
    tapNode(v->getLevelButton());
    EXPECT_FALSE(v->isLeaving());
    advance(1.0 - (now() - t0 - 2.0) + 2 * frame());
    EXPECT_TRUE(listenerOn(v)) << "3 s after the pour";
    upAt(v, pourFinger());
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kPoured);
    advance(0.3);
    EXPECT_EQ(v->getEatButton()->getPosition(), Vec2(356, 512));
    EXPECT_EQ(v->getGiftButton()->getPosition(), Vec2(709, 512));
    EXPECT_FLOAT_EQ(v->getEatButton()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(v->getCompletePopup()->getScale(), 1.26f);
}

// The popup ends at 1.26 on tall screens, at 1 otherwise.
TEST_F(PopCorn_ViewFinishTest, ThePopupsScaleFollowsTheScreen) {
    for (bool tall : {true, false}) {
        SCOPED_TRACE(tall ? "tall" : "not tall");
        isIphone5 = tall;
        PopCorn_View* v = open();
        toFinish(v);
        EXPECT_FLOAT_EQ(v->getCompletePopup()->getScale(), tall ? 1.26f : 1.0f);
        EXPECT_FLOAT_EQ(v->getScaleY(), tall ? 0.64f : 0.8f);
    }
}

// The photo: a 237 x 358 PNG with alpha of the chosen box, its three mounds and its top
// only, each where it sat in its former parent, measured from the picture's lower left;
// afterwards the five stand in the layer at the same places on screen.
TEST_F(PopCorn_ViewFinishTest, ThePhotoIsTheFilledBoxFramedFromItsParents) {
    PopCorn_View* v = open();
    toBoxPanel(v);
    pickBox(v, 3);
    takeSpoon(v);
    scoopLone(v, 50);
    moveAt(v, pourFinger());
    advance(1.0);
    eng::Sprite* parts[] = {v->getPopcornBox(), v->getPopcornMound(1), v->getPopcornMound(2),
                            v->getPopcornMound(3), v->getBoxTop()};
    std::vector<Vec2> before;
    for (eng::Sprite* p : parts) before.push_back(worldOf(p));
    advance(0.2 + 2 * frame());
    ASSERT_TRUE(v->isFinishShown());

    const PngPixels png = readPng(written("itemImage_0.png"));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 237);
    EXPECT_EQ(png.height, 358);
    struct Sample {
        const char* what;
        int x, y;
        eng::Color4B colour;
    };
    const eng::Color4B clear(0, 0, 0, 0);
    // The box at (110, 140) spans x 50-170, y 60-220; the top at (60, 80) spans x 0-120,
    // y 60-100; mound 1 at (60, 200) at 0.9 spans x 15-105, y 173-227.
    const Sample samples[] = {
        {"the box alone", 160, 140, boxColour(3)},
        {"the top over the box", 60, 80, topColour(3)},
        {"the top past the box", 10, 80, topColour(3)},
        {"mound 1", 60, 222, kMoundColour},
        {"mound 3 over the box", 60, 150, kMoundColour},
        {"above the box", 110, 240, clear},
        {"the holder is not drawn", 200, 300, clear},
        {"below the box", 110, 30, clear},
    };
    for (const Sample& s : samples) EXPECT_EQ(photoPixel(png, s.x, s.y), s.colour) << s.what;

    for (size_t i = 0; i < std::size(parts); ++i) {
        SCOPED_TRACE("part " + std::to_string(i));
        EXPECT_EQ(parts[i]->getParent(), v);
        EXPECT_EQ(parts[i]->getLocalZOrder(), 10);
        EXPECT_EQ(parts[i]->getOpacity(), 255);
        expectNear(worldOf(parts[i]), before[i]);
    }
}

// Eat: the buttons and the popup go down, the label slides in, and 2 s later the eating
// scene of the popcorn replaces the scene without a transition, showing the photo just
// written. A second tap on eat does nothing.
TEST_F(PopCorn_ViewFinishTest, EatLeadsToTheEatingSceneOfThePopcorn) {
    PopCorn_View* v = open();
    toFinish(v, 4);
    audio()->clearEvents();
    const double t0 = now();
    tapNode(v->getEatButton());
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"other button.mp3", "object entry.mp3"}));
    EXPECT_FALSE(v->isFinishShown());
    EXPECT_GT(v->getBackground()->getNumberOfRunningActions(), 0u);
    tapNode(v->getEatButton());
    EXPECT_EQ(effectsOf("other button.mp3").size(), 1u);
    const Vec2 popup = v->getCompletePopup()->getPosition();
    advance(0.8 + 2 * frame());
    expectNear(v->getTapToEatLabel()->getPosition(), Vec2(384, 900));
    advance(1.0);
    EXPECT_EQ(screen<PopCorn_View>(), v);
    const float eatY = v->getEatButton()->getPositionY();
    EXPECT_LT(eatY, 0);
    EXPECT_LT(v->getCompletePopup()->getPositionY(), popup.y - 1000);

    stepUntil([this] { return screen<EatingView>() != nullptr; }, 1.0);
    EatingView* eating = screen<EatingView>();
    ASSERT_NE(eating, nullptr);
    EXPECT_NEAR(now() - t0, 2.0, 3 * frame());
    EXPECT_EQ(eating->getItemType(), EatingView::kPopcorn);
    const eng::Vec2 centre = eating->getPhoto(0)->getPosition();
    // The box alone at (160, 140) of the photo, whose centre is (118.5, 179).
    const eng::Color4B seen =
        eating->getEatTexture()->getPixel(int(centre.x + 41.5f), int(centre.y - 39));
    EXPECT_EQ(seen, boxColour(4));
    expectOnlyRunningSceneAlive();
}

// The level button answers again in the 2 s after eat, and wins: the eating scene never
// comes, during or after the fade into the level select.
TEST_F(PopCorn_ViewFinishTest, TheLevelButtonAfterEatWinsOverTheEatingScene) {
    PopCorn_View* v = open();
    toFinish(v);
    tapNode(v->getEatButton());
    advance(1.0);
    const double t0 = now();
    tapNode(v->getLevelButton());
    EXPECT_TRUE(v->isLeaving());
    expectFadeInto<Level_screen>(t0, 0.3, 0.1);
    advance(3.0);
    EXPECT_NE(screen<Level_screen>(), nullptr);
    for (const sh2::JavaCall& c : callsOf("sendScreen"))
        EXPECT_EQ(c.args.find("EatingView"), std::string::npos);
}

// Gift: the buttons go down, then a 0.5 s fade into the gift box, which shows this photo;
// every other touch is swallowed until then.
TEST_F(PopCorn_ViewFinishTest, GiftFadesIntoTheGiftBoxWithThePopcorn) {
    PopCorn_View* v = open();
    toFinish(v);
    audio()->clearEvents();
    const double t0 = now();
    tapNode(v->getGiftButton());
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"other button.mp3"});
    EXPECT_TRUE(v->isFinishShown());
    tapNode(v->getLevelButton());
    EXPECT_FALSE(v->isLeaving());
    advance(1.0 - frame());
    EXPECT_LT(v->getEatButton()->getPositionY(), 0);
    const eng::Sprite* gift = v->getGiftButton();
    EXPECT_LT(gift->getPositionY(), 0);
    expectFadeInto<BoxView>(t0, 1.0, 0.5);
    BoxView* box = screen<BoxView>();
    EXPECT_EQ(textureOf(box->getTreat()), written("itemImage_0.png"));
}

}  // namespace
