/*
 * Checks the glass-choosing stage of Phase3_Part6 by sending taps and stepping a clock, then
 * reading back positions, opacities, tags, sounds and logged Java calls. The tests follow the
 * order of play: the state right after opening, paging through the pairs, picking a glass, and
 * leaving by the level button. Each action is followed by an advance of its duration, often with a
 * frame or two added so that timers due at that moment have run. Sound and call logs are cleared
 * just before the action under test, since several checks compare the whole list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServingKit.h"
#include "engine/core/Layer.h"
#include "engine/core/input/Device.h"
#include "engine/render/Label.h"
#include "levels/milkshake/MilkshakeScene.h"
#include "shell/Level_screen.h"

namespace {

using milkshake_test::ServingFixture;
using serving::glassRow;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own while the
// helpers come from ServingFixture.
class Phase3_Part6GlassTest : public ServingFixture {};

TEST_F(Phase3_Part6GlassTest, TheBuildShowsTheFirstPairOfGlassesAndAsksForOneAfterAThirdOfASecond) {
    isStikerInUse = isStikerTap = true;  // left set by an earlier scene
    // Switched on beforehand, so that the false reading after opening shows the scene turned it
    // off and not that it was off already.
    eng::Device::setAccelerometerEnabled(true);
    Phase3_Part6* s = open<Phase3_Part6>();
    EXPECT_FALSE(isStikerInUse);
    EXPECT_FALSE(isStikerTap);
    EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);

    // The banner goes first, then the screen's name.
    std::vector<std::string> java;
    for (const sh2::JavaCall& c : javaCalls()) java.push_back(c.method);
    // Stops the test here if fewer than two calls were logged, because the next lines index
    // entries 0 and 1.
    ASSERT_GE(java.size(), 2u);
    EXPECT_EQ(java[0], "adhide");
    EXPECT_EQ(java[1], "sendScreen");
    EXPECT_EQ(callsOf("sendScreen")[0].args, "[\"NibbleMidwayFeast : Phase3_Part6\"]");

    EXPECT_EQ(s->getStep(), 0);
    EXPECT_EQ(s->getSelectedGlass(), 0);
    EXPECT_EQ(s->getPanelBack()->getTag(), Phase3_Part6::kGlassPanel);
    EXPECT_EQ(s->getPanelBack()->getPosition(), eng::Vec2(384, 512));
    EXPECT_EQ(s->getPanelPrev()->getTag(), Phase3_Part6::kOff);
    EXPECT_EQ(s->getPanelPrev()->getColor(), eng::Color3B(100, 100, 100));
    EXPECT_EQ(s->getPanelPrev()->getPosition(), eng::Vec2(70, 552));
    EXPECT_NE(s->getPanelNext()->getTag(), Phase3_Part6::kOff);
    EXPECT_EQ(s->getPanelNext()->getPosition(), eng::Vec2(728, 552));
    for (int n = 1; n <= serving::kGlasses; ++n) {
        SCOPED_TRACE(n);
        const uint8_t shown = n <= 2 ? 255 : 0;
        EXPECT_EQ(s->getGlass(n)->getPosition(), glassRow(n).panelSlot);
        EXPECT_EQ(s->getGlass(n)->getLocalZOrder(), 5);
        EXPECT_FLOAT_EQ(s->getGlass(n)->getScaleX(), 0.8f);
        EXPECT_EQ(s->getGlassFront(n)->getPosition(), glassRow(n).panelSlot);
        for (eng::Sprite* part : {s->getGlass(n), s->getGlassFront(n), s->getGlassShadow(n)})
            EXPECT_EQ(part->getOpacity(), shown);
        // The shadow under its glass, the fifth one's 70 further left.
        const float x = milkshake_test::kGlassW / 2 + 15 - (n == 5 ? 70 : 0);
        // For glass 5 the expected x is half the glass width plus 15 minus 70, that is 55 left of
        // the half width; for the others it is 15 right of it.
        EXPECT_EQ(s->getGlassShadow(n)->getPosition(), eng::Vec2(x, 30));
        EXPECT_EQ(s->getGlassShadow(n)->getLocalZOrder(), -1);
        EXPECT_FLOAT_EQ(s->getGlassShadow(n)->getScaleY(), 1.3f);
    }
    EXPECT_EQ(s->getNextButton()->getPosition(), eng::Vec2(708, 512));
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    EXPECT_EQ(s->getNextButton()->getTag(), 1);
    EXPECT_EQ(s->getJar()->getPosition(), eng::Vec2(1505, 886));
    EXPECT_EQ(pictureOf(s->getJarJuice()), "Juice_3.png");
    EXPECT_EQ(s->getStepVeil()->getLocalZOrder(), 10001);
    EXPECT_EQ(s->getStepVeil()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(s->getStepVeil()->getScaleY(), 1.25f);
    EXPECT_EQ(s->getLevelButton()->getPosition(), eng::Vec2(60, 950 + 2.6f * 44));
    // The eat label waits hidden left of the screen.
    frames(1);
    // The x works out at -616, so the label has to travel 1000 to reach the middle of the screen.
    EXPECT_EQ(s->getEatLabel()->getPosition(), eng::Vec2(384 - 1000, 641));
    EXPECT_FALSE(s->getEatLabel()->isVisible());
    EXPECT_EQ(s->getEatLabel()->getOpacity(), 0);
    EXPECT_EQ(s->getEatLabel()->getLocalZOrder(), 500);

    EXPECT_TRUE(playedFiles().empty());
    advance(0.3);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"choose your favourite glass.mp3"});
    EXPECT_EQ(s->getKeyListener(), nullptr);
    // Together with the 0.3 s above this makes 3 s and one frame; the listener was still null at
    // 0.3 s.
    advance(2.7 + frame());
    EXPECT_NE(s->getKeyListener(), nullptr) << "the back key's listener after 3 s";
}

// The arrows walk the three pairs; a disabled arrow does nothing, and each page locks touch
// for half a second.
TEST_F(Phase3_Part6GlassTest, TheArrowsPageThroughThreePairsOfGlasses) {
    struct Row {
        bool next;
        int firstShown;
        bool prevOn, nextOn;
    };
    // The rows are one walk through a single scene, so their order matters: each tap starts from
    // the page the row before left. The first row and the second tap at pair 5 hit a disabled
    // arrow and must leave the page as it was.
    const Row rows[] = {
        {false, 1, false, true},  // disabled: nothing
        {true, 3, true, true},   {true, 5, true, false},  {true, 5, true, false},
        {false, 3, true, true},  {false, 1, false, true},
    };
    Phase3_Part6* s = openServing();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.firstShown);
        audio()->clearEvents();
        tapNode(r.next ? s->getPanelNext() : s->getPanelPrev());
        // Whether the arrow reacted is read from its sound, the log having been emptied just
        // before the tap. Only then is touch expected to be locked; after the wait it must be on
        // in either case.
        const bool enabled = audio()->getEvents().size() > 0;
        if (enabled) {
            EXPECT_FALSE(dispatcherOn());
        }
        advance(0.5 + 2 * frame());
        EXPECT_TRUE(dispatcherOn());
        for (int n = 1; n <= serving::kGlasses; ++n) {
            const bool shown = n == r.firstShown || n == r.firstShown + 1;
            EXPECT_EQ(s->getGlass(n)->getOpacity(), shown ? 255 : 0) << n;
            EXPECT_EQ(s->getGlassShadow(n)->getOpacity(), shown ? 255 : 0) << n;
        }
        EXPECT_EQ(s->getPanelPrev()->getTag() != Phase3_Part6::kOff, r.prevOn);
        EXPECT_EQ(s->getPanelNext()->getTag() != Phase3_Part6::kOff, r.nextOn);
        EXPECT_FLOAT_EQ(s->getPanelNext()->getScaleX(), 1.0f) << "the press is over";
    }
}

// Only a glass of the page shown can be picked: glasses 1, 3 and 5 share a slot. The chosen
// one comes to the middle at full size, then to its place; the rest of the panel goes.
TEST_F(Phase3_Part6GlassTest, APickedGlassComesToItsPlaceAndThePourIsAnnounced) {
    struct Row {
        int pages;  // next taps before the pick
        bool rightSlot;
        int glass;
        eng::Vec2 place;
    };
    // The glass follows from the page and the side: 2 * pages + 1, plus 1 for the right slot. Two
    // pages on and the right slot give 2 * 2 + 1 + 1 = 6. Glass 5 alone has a different final
    // place.
    const Row rows[] = {
        {0, false, 1, {214, 581}}, {0, true, 2, {214, 581}},  {1, false, 3, {214, 581}},
        {1, true, 4, {214, 581}},  {2, false, 5, {306, 641}}, {2, true, 6, {214, 581}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.glass);
        Phase3_Part6* s = openServing();
        for (int p = 0; p < r.pages; ++p) nextGlassPage(s);
        // Cleared after the paging, so that the arrows' sounds do not end up in the exact list
        // expected from the pick.
        audio()->clearEvents();
        const eng::Vec2 slot = r.rightSlot ? eng::Vec2(534, 512) : eng::Vec2(234, 512);
        // Taps a screen point instead of a node, because three glasses lie at each slot and the
        // scene itself must choose the one on the page shown.
        tapAt(s, slot);
        EXPECT_EQ(s->getSelectedGlass(), r.glass);
        EXPECT_EQ(playedFiles(), std::vector<std::string>{"Tap button.mp3"});
        EXPECT_FALSE(dispatcherOn());
        // No time has passed since the tap, so the other glasses must be parked at once and not at
        // the end of a move.
        for (int m = 1; m <= serving::kGlasses; ++m)
            if (m != r.glass) {
                EXPECT_EQ(s->getGlass(m)->getPosition(), MilkshakeScene::parked());
            }
        // First of two half-second legs: the glass reaches the middle and grows from 0.8 to 1. The
        // second leg takes it and its front part to the same final place.
        advance(0.5 + frame());
        expectNear(s->getGlass(r.glass)->getPosition(), eng::Vec2(384, 512));
        EXPECT_FLOAT_EQ(s->getGlass(r.glass)->getScaleX(), 1.0f);
        EXPECT_EQ(playsOf("PARTICLE 1.mp3"), 1u) << "the burst half a second after the pick";
        advance(0.5 + frame());
        expectNear(s->getGlass(r.glass)->getPosition(), r.place);
        expectNear(s->getGlassFront(r.glass)->getPosition(), r.place);
        EXPECT_EQ(s->getPanelBack()->getPosition(), MilkshakeScene::parked());
        EXPECT_EQ(s->getPanelBack()->getOpacity(), 0);
        EXPECT_FALSE(s->getPanelPrev()->isVisible());
        EXPECT_FALSE(s->getPanelNext()->isVisible());
        EXPECT_EQ(playsOf("now pour the milk shake.mp3"), 1u);
        EXPECT_EQ(s->getStep(), 1);

        // Another glass's slot does nothing now.
        tapAt(s, eng::Vec2(534, 512));
        tapAt(s, eng::Vec2(234, 512));
        EXPECT_EQ(s->getSelectedGlass(), r.glass);
    }
    // Each row opened a fresh scene, so this also checks that the scenes of the earlier rows were
    // released.
    expectOnlyRunningSceneAlive();
}

TEST_F(Phase3_Part6GlassTest, TheLevelButtonKeepsTheSoundsAndShowsTheBannerBeforeTheAd) {
    Phase3_Part6* s = openServing();
    pickGlass(s, 1);
    audio()->clearEvents();
    // Drops the calls logged while opening and picking, so that the first banner entry below is
    // the first one after the tap.
    clearCalls();
    const double t0 = now();
    tapNode(s->getLevelButton());
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"other button.mp3"});
    EXPECT_TRUE(events(eng::AudioEvent::Kind::StopAllEffects).empty());
    EXPECT_FALSE(dispatcherOn());
    advance(2.0);
    EXPECT_FALSE(eng::Device::isAccelerometerEnabled()) << "the pour's timers went with the tap";
    const auto banner = callsOf("adshow");
    const auto ad = callsOf("showInterstitialAd");
    ASSERT_GE(banner.size(), 1u);  // the level select shows it too
    ASSERT_EQ(ad.size(), 1u);
    // The banner is due 0.3 s after the tap, with one and a half frames of tolerance; comparing it
    // with the ad's time then fixes their order.
    EXPECT_NEAR(banner[0].time - t0, 0.3, 1.5 * frame());
    EXPECT_LE(banner[0].time, ad[0].time);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Level_screen>(), nullptr);
    expectOnlyRunningSceneAlive();
}

}  // namespace
