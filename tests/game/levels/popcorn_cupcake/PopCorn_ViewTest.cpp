#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopcornTestKit.h"
#include "engine/core/input/EventListenerKeyboard.h"
#include "engine/render/Label.h"
#include "shell/Level_screen.h"
#include "toolkit/HintAnimation.h"

using eng::AudioEvent;
using eng::Vec2;

namespace {

using popcorn_test::PopcornFixture;

const Vec2 kParked(100000, 100000);
const Vec2 kBowlHome(772, 270);

void expectNear(const Vec2& got, const Vec2& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

class PopCorn_ViewTest : public PopcornFixture {
protected:
    // The times of the plays of `file`, from t0.
    std::vector<double> playTimes(const std::string& file, double t0) const {
        std::vector<double> out;
        for (const AudioEvent& e : effectsOf(file)) out.push_back(e.time - t0);
        return out;
    }
};

// The build: the level flags, the framed layout, the machine and the bowl off screen, the
// two panels, the finish's items hidden, and the screen name.
TEST_F(PopCorn_ViewTest, TheBuildSetsTheFlagsAndPlacesEverything) {
    cupcake_flag = 2;
    PopCorn_View* v = open();
    EXPECT_EQ(popcorn_flag, 2);
    EXPECT_EQ(cupcake_flag, 0);
    ASSERT_EQ(callsOf("sendScreen").size(), 1u);
    EXPECT_EQ(callsOf("sendScreen")[0].args, "[\"HazeltonMoonlitSlumberFete : PopCorn_View\"]");
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kBowlOnPlate);
    EXPECT_EQ(v->getSelectedFlavour(), 1);
    EXPECT_EQ(v->getSelectedBox(), 1);
    EXPECT_TRUE(v->isFlavourPanelShown());
    EXPECT_FALSE(v->isBoxPanelShown());
    EXPECT_FALSE(v->isFinishShown());

    EXPECT_EQ(v->getPosition(), Vec2(-128, 100));
    EXPECT_FLOAT_EQ(v->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(v->getScaleY(), 0.64f);
    EXPECT_FLOAT_EQ(v->getBackground()->getScaleX(), 1.26f);
    EXPECT_FLOAT_EQ(v->getBackground()->getScaleY(), 1.7f);
    EXPECT_EQ(v->getLevelButton()->getPosition(), Vec2(125, 950 + 2.6f * 44));
    EXPECT_FLOAT_EQ(v->getLevelButton()->getScale(), 1.26f);
    EXPECT_EQ(v->getLevelButton()->getLocalZOrder(), 9);

    struct Item {
        const char* what;
        eng::Sprite* sprite;
        Vec2 at;
        int z;
        bool visible;
    };
    const Item items[] = {
        {"switch", v->getMachineSwitch(), {272, 209}, 0, true},
        {"vessel", v->getVessel(), {274, 468}, 0, true},
        {"front mirror", v->getFrontMirror(), {274, 521}, 10, true},
        {"used bowl", v->getUsedBowl(), {519, 542}, 9, false},
        {"corn pour", v->getCornPour(), {500, 589}, 9, false},
        {"corn bowl tag", v->getCornBowlTag(), {548, 507}, 9, false},
        {"plate", v->getPlate(), {773, 218}, 0, true},
        {"bowl shadow", v->getBowlShadow(), {759, 295}, 0, false},
        {"bowl", v->getBowl(), {1382, 502}, 0, true},
        {"box holder", v->getBoxHolder(), {1383, 510}, 0, true},
        {"spoon", v->getSpoon(), {384, -644}, 0, true},
        {"spoon tip", v->getSpoonTip(), {304, 380}, 0, false},
        {"eat", v->getEatButton(), {356, 12}, 1000, true},
        {"gift", v->getGiftButton(), {709, 12}, 1000, true},
        {"popup", v->getCompletePopup(), {542, 412}, 950, true},
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.what);
        EXPECT_EQ(i.sprite->getPosition(), i.at);
        EXPECT_EQ(i.sprite->getLocalZOrder(), i.z);
        EXPECT_EQ(i.sprite->isVisible(), i.visible);
    }
    EXPECT_FLOAT_EQ(v->getBowlShadow()->getScale(), 1.4f);
    EXPECT_FLOAT_EQ(v->getSpoonTip()->getScale(), 0.2f);
    EXPECT_EQ(v->getMachineLayer()->getChildrenCount(), 15u) << "12 pictures and 3 of the pour";
    for (eng::Sprite* s : {v->getEatButton(), v->getGiftButton(), v->getCompletePopup()})
        EXPECT_FLOAT_EQ(s->getScale(), 0);
    eng::Label* label = v->getTapToEatLabel();
    EXPECT_EQ(label->getString(), "Tap To Eat.....");
    EXPECT_EQ(label->getPosition(), kParked);
    EXPECT_EQ(label->getLocalZOrder(), 98);

    // The box and its popcorn inside the holder, the load on the spoon, scale 1 under sprites.
    using namespace popcorn_test;
    EXPECT_EQ(v->getPopcornBox()->getParent(), v->getBoxHolder());
    EXPECT_EQ(v->getPopcornBox()->getPosition(), Vec2(kHolderW / 2 + 10, kHolderH / 2 - 10));
    for (int m = 1; m <= 3; ++m) {
        EXPECT_EQ(v->getPopcornMound(m)->getPosition(), Vec2(kBoxW / 2, kBoxH / 2 + 140 - 20 * m));
        EXPECT_FLOAT_EQ(v->getPopcornMound(m)->getScale(), 0);
    }
    EXPECT_EQ(v->getBoxTop()->getPosition(), Vec2(kBoxW / 2, kBoxH / 2));
    EXPECT_TRUE(endsWith(textureOf(v->getPopcornBox()), "PV_PopcornBox_1.png"));
    EXPECT_FALSE(v->getSpoonLoad()->isVisible());
    EXPECT_FLOAT_EQ(v->getSpoonLoad()->getRotation(), -10);
    EXPECT_EQ(v->getSpoonLoad()->getPosition(), Vec2(80 - 50, 30));

    EXPECT_EQ(v->getFlavourPanel()->getPosition(), Vec2(0, 1024));
    EXPECT_EQ(v->getBoxPanel()->getPosition(), Vec2(0, 2000));
    const Vec2 slots[] = {{354, 501}, {690, 501}, {354, 260}, {690, 260}};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(v->getFlavourBowl(k)->getPosition(), slots[k - 1]);
        EXPECT_EQ(v->getPanelBox(k)->getPosition(), slots[k - 1]);
        EXPECT_EQ(v->getFlavourBowl(k)->getChildrenCount(), 3u);
    }
    EXPECT_EQ(v->getHintLayer()->getLocalZOrder(), 100);
    EXPECT_EQ(v->getKernelCount(), 0u);
}

// The opening: the voice at 0.7 s, the flavour panel sliding in from 1 s to 2 s, the back
// key's listener on at 2 s, and "choose your favourite flavour" at 7 s even after a pick.
TEST_F(PopCorn_ViewTest, TheOpeningTimelineRunsWhateverThePlayerDoes) {
    const double t0 = now();
    PopCorn_View* v = open();
    advance(0.95);
    EXPECT_FLOAT_EQ(v->getFlavourPanel()->getPositionY(), 1024);
    EXPECT_FALSE(v->getKeyListener()->isEnabled());
    // A tap on a flavour while the panel still moves picks nothing.
    advance(0.55);
    tapNode(v->getFlavourBowl(1));
    EXPECT_EQ(v->getSelectedFlavour(), 1);
    EXPECT_TRUE(v->isFlavourPanelShown());
    advance(0.55);
    EXPECT_EQ(v->getFlavourPanel()->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(v->getKeyListener()->isEnabled());
    tapNode(v->getFlavourBowl(4));
    EXPECT_EQ(v->getSelectedFlavour(), 4);
    advance(7.0 - (now() - t0) + 2 * frame());

    const std::vector<double> opening = playTimes(
        "pajama party is incomplete without popcorn, let's make some tasty popcorn.mp3", t0);
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_NEAR(opening[0], 0.7, 1.5 * frame());
    const std::vector<double> entry = playTimes("choose your favourite flavour.mp3", t0);
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_NEAR(entry[0], 7.0, 1.5 * frame());
}

// A flavour: every effect cut before the tap sound, a 2 s lock, the wiggle, the bowl showing
// that flavour dropping onto the plate, the panel flying away and the hint to the machine.
TEST_F(PopCorn_ViewTest, AFlavourFillsTheBowlThatDropsOntoThePlate) {
    PopCorn_View* v = open();
    advance(2.0 + 2 * frame());
    const unsigned opening =
        effectsOf(
            "pajama party is incomplete without popcorn, let's make some tasty popcorn.mp3")[0]
            .id;
    ASSERT_TRUE(audio()->isEffectPlaying(opening));
    const double t0 = now();
    tapNode(v->getFlavourBowl(3));
    EXPECT_FALSE(audio()->isEffectPlaying(opening));
    const auto stops = events(AudioEvent::Kind::StopAllEffects);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(playedFiles().back(), "Tap button.mp3");
    EXPECT_EQ(v->getSelectedFlavour(), 3);
    EXPECT_TRUE(endsWith(textureOf(v->getBowlFlavour()), "PV_Flavour_3.png"));
    EXPECT_TRUE(endsWith(textureOf(v->getBowlFlavourTag()), "PV_Flavour_Tag_3.png"));
    EXPECT_FALSE(v->isFlavourPanelShown());
    EXPECT_FALSE(listenerOn(v));

    advance(0.2 + frame());
    EXPECT_FLOAT_EQ(v->getFlavourBowl(3)->getScale(), 1.1f);
    advance(1.0);
    EXPECT_NEAR(v->getBowl()->getPositionX(), 1382, 400) << "dropping";
    const std::vector<double> exits = playTimes("Panel Exit.mp3", t0);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_NEAR(exits[0], 1.0, 1.5 * frame());
    advance(0.8);
    EXPECT_TRUE(listenerOn(v)) << "2 s after the tap";
    EXPECT_EQ(v->getBowl()->getPosition(), kBowlHome);
    EXPECT_TRUE(v->getBowlShadow()->isVisible());
    EXPECT_FLOAT_EQ(v->getFlavourBowl(3)->getRotation(), 0);
    EXPECT_FLOAT_EQ(v->getFlavourBowl(3)->getScale(), 1.0f);
    advance(0.5);
    EXPECT_GT(v->getFlavourPanel()->getPositionY(), 1e8f);

    // The hand leaves the plate for the opening 3 s after the tap.
    eng::Sprite* hand = v->getHintLayer()->hand;
    advance(3.0 - (now() - t0) + 2 * frame());
    EXPECT_TRUE(hand->isVisible());
    expectNear(hand->getPosition(), Vec2(781 + 50, 262), 20);
    advance(1.5);
    expectNear(hand->getPosition(), Vec2((781 + 400) / 2.0f + 50, (262 + 500) / 2.0f), 20);
}

// The level button answers only when no panel is offered; then it stops every effect before
// its click, switches the key listener and the dispatcher off and leaves through the ad.
TEST_F(PopCorn_ViewTest, TheLevelButtonWaitsForThePanelThenLeaves) {
    PopCorn_View* v = open();
    advance(1.5);
    tapNode(v->getLevelButton());
    advance(1.0);
    tapNode(v->getLevelButton());
    EXPECT_FALSE(v->isLeaving());
    EXPECT_TRUE(effectsOf("other button.mp3").empty());

    tapNode(v->getFlavourBowl(1));
    advance(2.0 + 2 * frame());
    audio()->clearEvents();
    clearCalls();
    const double t0 = now();
    tapNode(v->getLevelButton());
    EXPECT_TRUE(v->isLeaving());
    const auto& all = audio()->getEvents();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].kind, AudioEvent::Kind::StopAllEffects);
    EXPECT_EQ(all[1].file, "other button.mp3");
    EXPECT_FALSE(v->getKeyListener()->isEnabled());
    EXPECT_FALSE(dispatcherOn());
    expectFadeInto<Level_screen>(t0, 0.3, 0.1);
    ASSERT_EQ(callsOf("showInterstitialAd").size(), 1u);
    EXPECT_NEAR(callsOf("showInterstitialAd")[0].time - t0, 0.3, 1.5 * frame());
}

// Taken and let go without moving, the bowl stays on the plate: it eases back from where it
// is, gets its shadow back and asks to be put into the machine. Dragged beside the opening
// and let go, or its touch cancelled, it flies home the same way; the level button hides
// while it is carried.
TEST_F(PopCorn_ViewTest, ABowlLetGoOutsideTheOpeningGoesBackToThePlate) {
    struct Case {
        const char* how;
        bool drag;
        bool cancelled;
    };
    for (const Case& c : {Case{"tapped", false, false}, Case{"dragged beside", true, false},
                          Case{"dragged, cancelled", true, true}}) {
        SCOPED_TRACE(c.how);
        PopCorn_View* v = open();
        pickFlavour(v);
        audio()->clearEvents();
        touchNode(v->getBowl());
        EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kBowlInHand);
        EXPECT_EQ(v->getBowl()->getLocalZOrder(), 10);
        EXPECT_FALSE(v->getBowlShadow()->isVisible());
        EXPECT_EQ(playedFiles(), std::vector<std::string>{"other button.mp3"});
        EXPECT_EQ(v->getHintLayer()->getPosition(), kParked);
        if (c.drag) {
            moveAt(v, Vec2(600, 650));
            EXPECT_FALSE(v->getLevelButton()->isVisible());
            expectNear(v->getBowl()->getPosition(), Vec2(600, 700), 0.01f);
        }
        const Vec2 last = c.drag ? Vec2(600, 650) : kBowlHome;
        if (c.cancelled) {
            const Vec2 at = viewOf(v, last);
            touchCancel(0, at.x, at.y);
        } else {
            upAt(v, last);
        }
        EXPECT_TRUE(v->getLevelButton()->isVisible());
        EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kBowlOnPlate);
        EXPECT_EQ(playedFiles().back(), "add it into the machine.mp3");
        EXPECT_TRUE(listenerOn(v)) << "no lock";
        advance(0.5 + 2 * frame());
        EXPECT_EQ(v->getBowl()->getPosition(), kBowlHome);
        EXPECT_EQ(v->getBowl()->getLocalZOrder(), 0);
        EXPECT_TRUE(v->getBowlShadow()->isVisible());
        EXPECT_FALSE(v->getUsedBowl()->isVisible());
        // It can be taken again.
        touchNode(v->getBowl());
        EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kBowlInHand);
        upAt(v, kBowlHome);
    }
}

// The corn goes in on the move that brings the bowl's point into the opening, before the
// finger is lifted: the tipped bowl pours, the kettle opens, the switch starts its pulse
// (one every 2.9 s) and asks to be switched on; lifting the finger later parks the bowl.
TEST_F(PopCorn_ViewTest, TheCornGoesInDuringTheDragAndTheSwitchPulses) {
    PopCorn_View* v = open();
    pickFlavour(v, 2);
    touchNode(v->getBowl());
    moveAt(v, Vec2(600, 300));
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kBowlInHand);
    const double t0 = now();
    moveAt(v, Vec2(400, 470));  // the bowl at (400, 520), inside (393, 512, 100 x 100)
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kCornIn);
    EXPECT_TRUE(v->getLevelButton()->isVisible());
    EXPECT_FALSE(listenerOn(v));
    EXPECT_EQ(playedFiles().back(), "popcorn put in.mp3");
    EXPECT_FALSE(v->getBowl()->isVisible());
    EXPECT_EQ(v->getBowl()->getPosition(), kBowlHome);
    EXPECT_EQ(v->getBowl()->getLocalZOrder(), 9);
    EXPECT_FALSE(v->getBowlFlavour()->isVisible());
    for (eng::Sprite* s : {v->getUsedBowl(), v->getCornPour(), v->getCornBowlTag()})
        EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(endsWith(textureOf(v->getCornPour()), "PV_corn_2_1.png"));
    EXPECT_TRUE(endsWith(textureOf(v->getCornBowlTag()), "PV_corn_bowl_tag_2.png"));

    advance(2 * frame());
    EXPECT_TRUE(endsWith(textureOf(v->getVessel()), "PV_Vessel_Open.png"));
    advance(0.6);
    EXPECT_TRUE(endsWith(textureOf(v->getCornPour()), "PV_corn_2_2.png"));
    advance(0.5);
    EXPECT_EQ(v->getCornPour()->getPosition(), kParked);
    EXPECT_EQ(v->getCornPour()->getOpacity(), 0);
    advance(1.0);
    EXPECT_TRUE(listenerOn(v));
    EXPECT_TRUE(endsWith(textureOf(v->getVessel()), "PV_Vessel_Close.png"));
    EXPECT_EQ(v->getUsedBowl()->getPosition(), kParked);
    EXPECT_EQ(v->getCornBowlTag()->getOpacity(), 0);

    // The pulse: up by 0.2 from 2.5 s to 2.7 s, back by 2.9 s, again from 5.4 s.
    eng::Sprite* sw = v->getMachineSwitch();
    struct Sample {
        double t;
        float scale;
    };
    for (const Sample& s :
         {Sample{2.45, 1.0f}, Sample{2.7, 1.2f}, Sample{2.9, 1.0f}, Sample{5.35, 1.0f},
          Sample{5.6, 1.2f}, Sample{5.8, 1.0f}, Sample{8.5, 1.2f}}) {
        advance(s.t - (now() - t0) + frame());
        EXPECT_NEAR(sw->getScaleX(), s.scale, 0.02) << "at " << s.t;
        EXPECT_NEAR(sw->getScaleY(), s.scale, 0.02) << "at " << s.t;
    }
    const std::vector<double> asks = playTimes("switch it on.mp3", t0);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_NEAR(asks[0], 2.5, 1.5 * frame());

    upAt(v, Vec2(400, 470));
    EXPECT_EQ(v->getBowl()->getPosition(), kParked);
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kCornIn);
}

// The switch answers only once the corn is in; then its tap starts the machine's loop,
// turns the switch on, shakes the machine and locks every touch for 10 s.
TEST_F(PopCorn_ViewTest, TheSwitchStartsTheMachineOnlyOnceTheCornIsIn) {
    PopCorn_View* v = open();
    pickFlavour(v);
    tapNode(v->getMachineSwitch());
    EXPECT_TRUE(effectsOf("machine switch on off.mp3").empty());
    pourCorn(v);

    const double t0 = now();
    tapNode(v->getMachineSwitch());
    const auto clicks = effectsOf("machine switch on off.mp3");
    const auto loop = effectsOf("Popcorn Machine sound.mp3");
    ASSERT_EQ(clicks.size(), 1u);
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_TRUE(loop[0].loop);
    EXPECT_DOUBLE_EQ(loop[0].time, clicks[0].time);
    EXPECT_EQ(v->getMachineSoundId(), loop[0].id);
    EXPECT_FALSE(listenerOn(v));
    EXPECT_TRUE(dispatcherOn()) << "only the scene's listener is locked";

    advance(0.2 + frame());
    EXPECT_NEAR(v->getMachineSwitch()->getScale(), 0.9f, 1e-4);
    advance(0.2);
    EXPECT_TRUE(endsWith(textureOf(v->getMachineSwitch()), "PV_Machine_On.png"));
    EXPECT_FLOAT_EQ(v->getMachineSwitch()->getScale(), 1.0f);
    EXPECT_LE(std::abs(v->getMachineLayer()->getPositionX()), 5.0f);
    EXPECT_GT(v->getMachineLayer()->getNumberOfRunningActions(), 0u);
    // Nothing answers while it runs, the level button included.
    advance(4.0);
    tapNode(v->getLevelButton());
    tapNode(v->getMachineSwitch());
    EXPECT_FALSE(v->isLeaving());
    EXPECT_EQ(effectsOf("machine switch on off.mp3").size(), 1u);
    advance(10.0 - (now() - t0) - frame());
    EXPECT_FALSE(listenerOn(v));
    advance(2 * frame());
    EXPECT_TRUE(listenerOn(v));
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kBoxPanel) << "seen by the first touch";
}

// Popping under scripted random values: 80 kernels 0.5 s after the switch, each growing in
// the kettle until it leaves (i + 1) x 0.1 s later for the rim, then the machine's floor.
TEST_F(PopCorn_ViewTest, EightyKernelsPopOneEveryTenthOfASecond) {
    PopCorn_View* v = open();
    pickFlavour(v);
    pourCorn(v);
    // Kernel i's four values, drawn as rim x, rim y, floor x, floor y; each is taken modulo
    // its span.
    std::vector<uint32_t> script;
    for (uint32_t i = 0; i < 80; ++i) script.insert(script.end(), {62 * i, 7 * i, 198 * i, 44 * i});
    eng::Random::script(script);
    tapNode(v->getMachineSwitch());
    advance(0.5 - frame());
    EXPECT_EQ(v->getKernelCount(), 0u);
    advance(2 * frame());
    ASSERT_EQ(v->getKernelCount(), 80u);
    EXPECT_EQ(eng::Random::scriptedLeft(), 0u);
    EXPECT_TRUE(endsWith(textureOf(v->getVessel()), "PV_Vessel_Open.png"));
    const double made = now();

    auto rimOf = [](uint32_t i) { return Vec2(290.0f + i % 61, 445.0f + i % 6); };
    auto floorOf = [](uint32_t i) { return Vec2(180.0f + (7 * i) % 191, 290.0f + (3 * i) % 41); };
    // Frame by frame: when each kernel leaves the kettle, when it reaches the rim (and
    // comes to the front), and when it has landed on the floor.
    struct Track {
        int i;
        double left = -1, rimAt = -1, landed = -1;
        Vec2 rim;
    };
    std::vector<Track> tracks;
    for (int i : {0, 1, 39, 79}) tracks.push_back(Track{i, -1, -1, -1, Vec2()});
    while (now() - made < 9.0) {
        frames(1);
        for (Track& k : tracks) {
            eng::Sprite* s = v->getKernel(k.i);
            if (k.left < 0 && s->getPosition() != Vec2(330, 470)) k.left = now() - made;
            if (k.rimAt < 0 && s->getLocalZOrder() == 10) {
                k.rimAt = now() - made;
                k.rim = s->getPosition();
            }
            if (k.landed < 0 && s->getNumberOfRunningActions() == 0) k.landed = now() - made;
        }
    }
    for (const Track& k : tracks) {
        SCOPED_TRACE("kernel " + std::to_string(k.i));
        EXPECT_NEAR(k.left, (k.i + 1) * 0.1, 1.5 * frame());
        EXPECT_NEAR(k.rimAt - k.left, 0.2, 1.5 * frame());
        expectNear(k.rim, rimOf(uint32_t(k.i)), 0.01f);
        EXPECT_NEAR(k.landed - k.rimAt, 0.2, 1.5 * frame());
        expectNear(v->getKernel(k.i)->getPosition(), floorOf(uint32_t(k.i)), 0.01f);
        EXPECT_FLOAT_EQ(v->getKernel(k.i)->getScale(), 1.0f);
    }
    EXPECT_NEAR(0.5 + tracks.back().landed, 8.9, 3 * frame())
        << "the last lands 8.9 s after the tap";
    for (int i = 0; i < 80; ++i) {
        const Vec2 p = v->getKernel(i)->getPosition();
        EXPECT_TRUE(p.x >= 180 && p.x <= 370 && p.y >= 290 && p.y <= 330) << i;
    }
}

// The machine stops at 10 s by its own loop's id: the shake ends, the switch shows off with
// its click, and the box panel comes in; its boxes answer only once its sequence is over.
TEST_F(PopCorn_ViewTest, TheMachineStopsAtTenSecondsAndTheBoxPanelComesIn) {
    PopCorn_View* v = open();
    pickFlavour(v);
    pourCorn(v);
    const double t0 = now();
    tapNode(v->getMachineSwitch());
    const unsigned loop = v->getMachineSoundId();
    const size_t stopAlls = events(AudioEvent::Kind::StopAllEffects).size();
    advance(10.0 + frame());
    EXPECT_NEAR(stopTimeOf(loop) - t0, 10.0, 1.5 * frame());
    EXPECT_EQ(events(AudioEvent::Kind::StopAllEffects).size(), stopAlls) << "its own id only";
    EXPECT_EQ(effectsOf("machine switch on off.mp3").size(), 2u);
    EXPECT_TRUE(endsWith(textureOf(v->getMachineSwitch()), "PV_Machine_Off.png"));
    EXPECT_TRUE(endsWith(textureOf(v->getVessel()), "PV_Vessel_Close.png"));
    EXPECT_EQ(v->getMachineLayer()->getNumberOfRunningActions(), 0u);
    EXPECT_LE(std::abs(v->getMachineLayer()->getPositionX()), 5.0f);
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kBoxPanel);
    EXPECT_TRUE(v->isBoxPanelShown());
    // Under the fixture's seed, every kernel has landed on the machine's floor.
    ASSERT_EQ(v->getKernelCount(), 80u);
    for (int i = 0; i < 80; ++i) {
        const Vec2 p = v->getKernel(i)->getPosition();
        EXPECT_TRUE(p.x >= 180 && p.x <= 370 && p.y >= 290 && p.y <= 330) << i;
        EXPECT_EQ(v->getKernel(i)->getNumberOfRunningActions(), 0u) << i;
    }

    // Before the panel's sequence ends, a box tap (and the level button) do nothing.
    advance(3.0);
    EXPECT_EQ(v->getBoxPanel()->getPosition(), Vec2(0, 0));
    tapNode(v->getPanelBox(2));
    tapNode(v->getLevelButton());
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kBoxPanel);
    EXPECT_FALSE(v->isLeaving());
    advance(14.1 - (now() - t0));
    tapNode(v->getPanelBox(2));
    EXPECT_EQ(v->getPopcornStep(), PopCorn_View::kBoxChosen);

    const auto entry = playTimes("Panel Entry.mp3", t0);
    const auto ready = playTimes("aaw the popcorns are ready.mp3", t0);
    ASSERT_EQ(entry.size(), 1u);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_NEAR(entry[0], 10.5, 2 * frame());
    EXPECT_NEAR(ready[0], 11.92, 3 * frame());
    advance(2.0);
    const auto design = playTimes("choose your favourite design.mp3", t0);
    ASSERT_EQ(design.size(), 1u);
    EXPECT_NEAR(design[0], 15.6, 2 * frame());
}

}  // namespace
