#include <cstdio>
#include <string>
#include <vector>

#include "CupcakeKit.h"
#include "app/GameState.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/EventListenerKeyboard.h"
#include "engine/render/ParticleSystem.h"
#include "shell/Level_screen.h"

namespace {

using namespace cupcake_test;
using eng::AudioEvent;

class CupCakeFrameTest : public CupcakeFixture {
protected:
    std::vector<std::string> playsBetween(double from, double to) const {
        std::vector<std::string> out;
        for (const AudioEvent& e : events(AudioEvent::Kind::PlayEffect))
            if (e.time >= t0 + from - 1e-9 && e.time < t0 + to - 1e-9) out.push_back(e.file);
        return out;
    }
    static eng::Vec2 parked() { return eng::Vec2(kParking.x, kParking.y); }
};

void expectAt(const eng::Node* node, const eng::Vec2& p) {
    EXPECT_NEAR(node->getPositionX(), p.x, 1e-3);
    EXPECT_NEAR(node->getPositionY(), p.y, 1e-3);
}

// Everything where the build puts it, in the framed layout: the layer at (-128, 100) with
// scale 0.8 (0.64 high on the tall screen), the backgrounds and the top buttons 1.26.
TEST_F(CupCakeFrameTest, TheBuildPlacesEveryItemInTheFramedPicture) {
    cupcake_flag = 0;
    popcorn_flag = 2;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(cupcake_flag, 2);
    EXPECT_EQ(popcorn_flag, 0);
    EXPECT_EQ(view->getPosition(), eng::Vec2(-128, 100));
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 0.64f);
    const auto screens = callsOf("sendScreen");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].args, "[\"HearthCandleCookery : CupCakeView\"]");
    EXPECT_EQ(callsOf("mainScreenFalse").size(), 1u);

    struct Item {
        const char* what;
        const eng::Node* node;
        float x, y;
        int z;
        float scaleX, scaleY;
        int opacity;
    };
    const float top = 950 + 2.6f * 44;
    const std::vector<Item> items = {
        {"level button", view->getLevelButton(), 125, top, 100, 1.26f, 1.26f, 255},
        {"background", view->getBackground(), 542.75f, 382, 0, 1.26f, 1.7f, 255},
        {"bowl 0 (front)", view->getBowlLayer(0), 513.9f, 235.07f, 4, 1, 1, 255},
        {"bowl 1", view->getBowlLayer(1), 513.9f, 340.07f, 0, 1, 1, 255},
        {"bowl 2 (top)", view->getBowlLayer(2), 513.9f, 340.07f, 5, 1, 1, 255},
        {"bowl 3 (heap)", view->getBowlLayer(3), 513.9f, 340.07f, 0, 0, 0, 255},
        {"bowl 4 (water)", view->getBowlLayer(4), 513.9f, 340.07f, 0, 0, 0, 255},
        {"bowl 5", view->getBowlLayer(5), 513.9f, 340.07f, 0, 1, 1, 0},
        {"bowl 11", view->getBowlLayer(11), 513.9f, 340.07f, 0, 1, 1, 0},
        {"flour", view->getTool(kFlour), 2373.41f, 351.05f, 10, 1, 1, 255},
        {"mixer", view->getTool(kMixer), 2373.41f, 351.05f, 10, 1, 1, 255},
        {"egg picture", view->getEggPicture(), 526.98f, 561.71f, 0, 1, 1, 0},
        {"jug pour", view->getJugPour(), 737.63f, 552.72f, 6, 1, 1, 0},
        {"stirring mixer", view->getStirringMixer(), 538.96f, 465.87f, 0, 1, 1, 0},
        {"tray", view->getTray(), 2102.75f, 250, 0, 1, 1, 255},
        {"tray base", view->getTrayBase(), 512, 235, -1, 1, 1, 255},
        {"cup 0", view->getCupPart(0, kShadow), 387.62f, 244.64f, 0, 1, 1, 255},
        {"cup 1", view->getCupPart(1, kShadow), 624.23f, 244.64f, 0, 1, 1, 255},
        {"cake 0", view->getCupPart(0, kCake), 82, 100, 3, 0.8f, 0.8f, 255},
        {"mould back 0", view->getCupPart(0, kMouldBack), 82, 95, 2, 1, 1, 255},
        {"mould front 1", view->getCupPart(1, kMouldFront), 82, 95, 3, 1, 1, 255},
        {"icing 0", view->getIcingLayer(0), 100, 90, 0, 1, 1, 0},
        {"donut 1", view->getDonutLayer(1), 100, 190, 0, 1, 1, 0},
        {"fruit 1", view->getFruitLayer(1), 100, 150, 0, 1, 1, 0},
        {"mould panel", view->getBottomPanel(), -1000, 297, 5, 1, 1, 255},
        {"mould cup 1", view->getMouldCup(0), 97, 567.52f, 0, 1, 1, 255},
        {"mould cup 5", view->getMouldCup(4), 97, 73.52f, 0, 1, 1, 255},
        {"bag", view->getPipingBag(), 2327.48f, 563.7f, 5, 1, 1, 255},
        {"bag inside 4", view->getPipingBag(4), 60, 150, 0, 1, 1, 255},
        {"oven group", view->getOvenGroup(), 1500, 0, 5, 1, 1, 255},
        {"oven background", view->getOvenBackground(), 542.75f, 382, 1, 1.7f, 1.7f, 255},
        {"oven body", view->getOvenPart(kOvenBody), 520, 475, 1, 1, 1, 255},
        {"open button", view->getOvenPart(kOpenButton), 391.26f, 709.47f, 2, 1, 1, 255},
        {"close button", view->getOvenPart(kCloseButton), 468.13f, 707.47f, 3, 1, 1, 254},
        {"heater", view->getOvenPart(kHeater), 510, 402.02f, 4, 1, 1, 0},
        {"door", view->getOvenPart(kDoor), 544, 311.01f, 5, 1, 1, 255},
        {"temperature knob", view->getOvenPart(kTemperatureKnob), 310, 500.03f, 6, 1, 1, 254},
        {"timer knob", view->getOvenPart(kTimerKnob), 730, 500.03f, 5, 1, 1, 254},
        {"icing panel", view->getToppingPanel(kIcing), -1000, 297, 5, 1, 1, 255},
        {"donut panel", view->getToppingPanel(kDonut), -1000, 297, 5, 1, 1, 255},
        {"cone 1", view->getPanelItem(kIcing, 0), 80, 575.52f, 0, 1, 1, 255},
        {"bottle 5", view->getPanelItem(kSprinkles, 4), 90, 87.52f, 0, 1, 1, 255},
        {"cone copy", view->getToppingCopy(kIcing, 2), 100000, 100000, 12, 1, 1, 255},
        {"next button", view->getToppingNextButton(), 768 - 6000000.0f, 964, 100, 1.26f, 1.26f,
         255},
        {"eat", view->getEatButton(), 356, 12, 1000, 0, 0, 255},
        {"gift", view->getGiftButton(), 710, 12, 1000, 0, 0, 255},
        {"popup", view->getCompletePopup(), 542, 512, 950, 0, 0, 255},
        {"hand", view->getHintHand(), 100000, 100000, 11, 1, 1, 255},
        {"marker 1", view->getHintMarker1(), 100000, 100000, 9, 1, 1, 255},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.what);
        ASSERT_NE(item.node, nullptr);
        EXPECT_NEAR(item.node->getPositionX(), item.x, 1e-3);
        EXPECT_NEAR(item.node->getPositionY(), item.y, 1e-3);
        EXPECT_EQ(item.node->getLocalZOrder(), item.z);
        EXPECT_FLOAT_EQ(item.node->getScaleX(), item.scaleX);
        EXPECT_FLOAT_EQ(item.node->getScaleY(), item.scaleY);
        EXPECT_EQ(item.node->getOpacity(), item.opacity);
    }
    EXPECT_FALSE(view->getCupPart(0, kShadow)->isVisible());
    EXPECT_FALSE(view->getCupPart(1, kShadow)->isVisible());
    EXPECT_FLOAT_EQ(view->getPipingBag()->getRotation(), 45);
    EXPECT_EQ(view->getEggPicture()->getTag(), 1);
    EXPECT_EQ(view->getStirringMixer()->getTag(), 1);
    EXPECT_FALSE(view->getFlourParticle()->isActive());
    EXPECT_EQ(view->getIcingLayer(0)->getAnchorPoint(), eng::Vec2(0.5f, 0.2f));
    EXPECT_EQ(view->getHintHand()->getAnchorPoint(), eng::Vec2(0.1f, 0.9f));
    EXPECT_EQ(view->getHeldTool(), -1);
    EXPECT_EQ(view->getHeldMould(), -1);
    EXPECT_EQ(view->getDecorationPanel(), -1);
    EXPECT_EQ(view->getToppingItem(), -1);
}

// At 1 s the opening voice; at 4 s the flour slides in for 0.5 s under a 0.7 s lock with
// its voice; at 4.5 s the hand points at it. The back key never does anything here.
TEST_F(CupCakeFrameTest, TheOpeningVoiceThenTheFlourWithItsHandOnTime) {
    open();
    // Nothing to take in the first 4 s: the flour is still off to the right.
    at(3.0);
    tapAt(eng::Vec2(kToolHome.x, kToolHome.y));
    EXPECT_EQ(playsBetween(0, 3.9), std::vector<std::string>{kOpeningVoice});
    EXPECT_NEAR(effectsOf(kOpeningVoice).at(0).time - t0, 1.0, 1.5 * frame());
    at(3.5);
    EXPECT_NE(view->getKeyListener(), nullptr);  // attached at 3 s, doing nothing

    ASSERT_TRUE(stepUntil([this] { return !dispatcherOn(); }, 1.0));
    EXPECT_NEAR(now() - t0, 4.0, 2.5 * frame());
    EXPECT_EQ(playsBetween(3.9, 4.1),
              (std::vector<std::string>{"tool entry.mp3", "add some flour into the bowl.mp3"}));
    at(4.5 + frame());
    EXPECT_NEAR(view->getTool(kFlour)->getPositionX(), kToolHome.x, 1e-3);
    expectAt(view->getHintHand(), eng::Vec2(kToolHome.x, kToolHome.y));
    EXPECT_FALSE(dispatcherOn());
    at(4.7 + frame());
    EXPECT_TRUE(dispatcherOn());
    backKey();
    EXPECT_EQ(director()->getNextScene(), nullptr);
}

// Each hint parks the three sprites, then shows its own; from the state at the build the
// marker hints that test the cups show both cups (no mould, not filled).
TEST_F(CupCakeFrameTest, EachHintShowsItsSpriteAtItsPlaceAndParksTheOthers) {
    open();
    const eng::Vec2 park = parked();
    auto cake = [this](int c) { return inLayer(view->getCupPart(c, kCake)); };
    auto part = [this](int p) { return view->getOvenPart(p)->getPosition(); };
    const eng::Sprite* bag = view->getPipingBag();
    const eng::Vec2 bagTop = toLayer(bag, eng::Vec2(60, 300));
    struct Case {
        int hint;
        eng::Vec2 hand, marker1, marker2;
    };
    const std::vector<Case> cases = {
        {0, park, park, park},
        {1, park, {528.97f, 615.62f}, park},
        {2, {873.41f, 351.05f}, park, park},
        {3, {526.98f, 561.71f}, park, park},
        {4, {538.96f, 515.87f}, park, park},
        {5, park, cake(0), cake(1)},
        {6, bagTop + eng::Vec2(-50, -50), park, park},
        {7, park, park, park},  // no topping panel yet
        {8, park, part(kOpenButton), park},
        {9, view->getTray()->getPosition() + eng::Vec2(0, 50), park, park},
        {10, park, part(kCloseButton), park},
        {11, park, part(kTemperatureKnob), park},
        {12, park, part(kTimerKnob), park},
        {13, {827.48f, 563.7f}, park, park},
        {14, park, {474, 387}, {720.25f, 389.5f}},
        {15, park, park, park},
        {-1, park, park, park},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hint " + std::to_string(c.hint));
        view->setIndication(2);  // something to park first
        view->setIndication(c.hint);
        expectAt(view->getHintHand(), c.hand);
        expectAt(view->getHintMarker1(), c.marker1);
        expectAt(view->getHintMarker2(), c.marker2);
    }
}

// The hand pulses until a hint with a motion of its own (4, 6, 9, 13) stops it; it keeps
// the last such motion wherever it is placed next.
TEST_F(CupCakeFrameTest, TheHandKeepsTheLastMotionHintsMotionWhereverItGoes) {
    open();
    eng::Sprite* hand = view->getHintHand();
    view->setIndication(CupCakeView::kToolHint);
    advance(0.3);
    EXPECT_NEAR(hand->getScale(), 0.8f, 0.03f);  // the build's pulse
    view->setIndication(CupCakeView::kStirHint);
    const eng::Vec2 start = hand->getPosition();
    advance(0.5 + frame());
    EXPECT_NEAR(hand->getPositionX(), start.x - 100, 1e-3);
    advance(1.0);
    EXPECT_NEAR(hand->getPositionX(), start.x + 100, 1e-3);
    const float scale = hand->getScale();
    // Placed at the tool, it goes on with the swing's last leg, and it pulses no more.
    view->setIndication(CupCakeView::kToolHint);
    advance(0.25);
    EXPECT_NEAR(hand->getPositionX(), kToolHome.x - 50, 4.0);
    EXPECT_FLOAT_EQ(hand->getScale(), scale);

    view->setIndication(CupCakeView::kBagHint);
    advance(0.3);
    EXPECT_NEAR(hand->getScale(), 0.9f, 0.03f);
    expectAt(hand, eng::Vec2(827.48f, 563.7f));
}

// The level button: the tap cue and its bounce at once, nothing stopped, touch off; 0.3 s
// later the interstitial and a 0.1 s fade to the level select. Every later branch of the
// handler still sees the touch.
TEST_F(CupCakeFrameTest, TheLevelButtonLeavesForTheLevelSelectAfterTheInterstitial) {
    open();
    at(1.5);
    const unsigned voice = effectsOf(kOpeningVoice).at(0).id;
    clearCalls();
    const double tap = now();
    tapNode(view->getLevelButton());
    EXPECT_EQ(playsBetween(tap - t0, tap - t0 + 1), std::vector<std::string>{"other button.mp3"});
    EXPECT_TRUE(audio()->isEffectPlaying(voice));
    EXPECT_FALSE(dispatcherOn());
    EXPECT_GT(view->getLevelButton()->getNumberOfRunningActions(), 0u);  // the bounce
    // Timers are off: the flour never comes.
    at(4.2);
    EXPECT_EQ(effectsOf("tool entry.mp3").size(), 0u);

    ASSERT_TRUE(settle());
    const auto ads = callsOf("showInterstitialAd");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_NEAR(ads[0].time - tap, 0.3, 1.5 * frame());
    view = nullptr;
    ASSERT_NE(screen<Level_screen>(), nullptr);
    expectOnlyRunningSceneAlive();
}

// A drag that is cancelled ends like a lift: the tool goes home with its sounds and the
// hand points at it again; a lift with nothing held only shows the level button again.
TEST_F(CupCakeFrameTest, ACancelledTouchEndsADragLikeALift) {
    open();
    untilFirstTool();
    touchNode(view->getTool(kFlour));
    EXPECT_EQ(view->getHeldTool(), kFlour);
    EXPECT_EQ(pictureOf(view->getTool(kFlour)), "Cupcake_Flour_Move.png");
    moveAt(eng::Vec2(300, 200));
    EXPECT_FALSE(view->getLevelButton()->isVisible());
    const size_t before = events(AudioEvent::Kind::PlayEffect).size();
    const eng::Vec2 v = viewOf(eng::Vec2(300, 200));
    touchCancel(0, v.x, v.y);
    EXPECT_TRUE(view->getLevelButton()->isVisible());
    EXPECT_EQ(view->getHeldTool(), -1);
    EXPECT_FALSE(dispatcherOn());  // 0.5 s
    const auto plays = events(AudioEvent::Kind::PlayEffect);
    ASSERT_EQ(plays.size(), before + 1);
    EXPECT_EQ(plays.back().file, "Tool back.mp3");
    advance(0.45 + frame());
    expectAt(view->getTool(kFlour), eng::Vec2(kToolHome.x, kToolHome.y));
    EXPECT_EQ(effectsOf("put sound.mp3").size(), 1u);
    EXPECT_EQ(pictureOf(view->getTool(kFlour)), "Cupcake_Flour.png");
    expectAt(view->getHintHand(), eng::Vec2(kToolHome.x, kToolHome.y));
    untilTouchOn();

    tapAt(eng::Vec2(200, 200));
    EXPECT_TRUE(view->getLevelButton()->isVisible());
    EXPECT_EQ(effectsOf("Tool back.mp3").size(), 1u);
}

// Without any picture every sprite is an empty box that nothing can hit: the scene still
// builds and keeps its timeline.
TEST_F(CupCakeFrameTest, MissingPicturesNeitherCrashNorChangeTheTimeline) {
    for (const auto& [name, p] : pictures()) std::remove((assetDir() + name).c_str());
    std::remove((assetDir() + "level_btn.png").c_str());
    open();
    at(4.7 + frame());
    tapAt(eng::Vec2(kToolHome.x, kToolHome.y));
    tapAt(eng::Vec2(125, 1064.4f));
    EXPECT_EQ(playsBetween(0, 5), (std::vector<std::string>{kOpeningVoice, "tool entry.mp3",
                                                            "add some flour into the bowl.mp3"}));
    EXPECT_EQ(view->getHeldTool(), -1);
    EXPECT_EQ(director()->getNextScene(), nullptr);
}

}  // namespace
