// Playing the balloon stall: floor balloons, the pick, the fit at the nozzle, pumping and
// its sound, the full balloon, the burst and its reset, letting go, the hand-over and the
// end, also without skeleton files.

#include <cstdio>
#include <string>
#include <vector>

#include "StallTestKit.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

namespace {

using eng::AudioEvent;
using party::StallFixture;

class StallPlay : public StallFixture {
  protected:
    void SetUp() override {
        StallFixture::SetUp();
        writeSkeletons();
    }
    // With the full balloon following the finger (0.3 s after it first shows): the drag onto
    // the animal and the lift.
    void handOverNow() {
        const eng::Vec2 target = centreOf(s->getHandOverTarget());
        moveAt(s, eng::Vec2(target.x + 20, target.y + 200));
        moveAt(s, target);
        upAt(s, target);
    }
    bool handedOver() const { return playsOf("YES YOU DONE IT .mp3") > 0; }
};

// A tap bursts a floor balloon in its own family's pictures, with its pop beside it; it is
// back at scale R 2.12 s later. No floor balloon bursts again within 2 s of a burst.
TEST_F(StallPlay, FloorBalloonsBurstAndComeBack) {
    open(1);
    const int families[] = {1, 4, 3, 1};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("floor balloon " + std::to_string(k));
        eng::Sprite* balloon = s->getFloorBalloon(k);
        const eng::Vec2 at = balloon->getPosition();
        const size_t blasts = playsOf("balloon blast.mp3");
        tapAt(s, at);
        const double tTap = now();
        EXPECT_EQ(playsOf("balloon blast.mp3"), blasts + 1);
        EXPECT_FLOAT_EQ(balloon->getScaleX(), 0);
        // Another floor balloon within the 2 s does nothing.
        tapAt(s, s->getFloorBalloon(k % 4 + 1)->getPosition());
        EXPECT_EQ(playsOf("balloon blast.mp3"), blasts + 1);
        frames(2);
        EXPECT_EQ(pictureOf(balloon), Baloon_inside_view::balloonPicture(families[k - 1], 9));
        EXPECT_NEAR(balloon->getScaleX(), 0.3f, 1e-4);
        EXPECT_FLOAT_EQ(s->getPopSprite(k)->getScaleX(), 1.0f);
        EXPECT_EQ(s->getPopSprite(k)->getPosition(), at);
        advance(0.25);
        EXPECT_EQ(pictureOf(balloon),
                  "Baloon_inside_view_floorBaloon_" + std::to_string(k) + ".png");
        EXPECT_FLOAT_EQ(balloon->getScaleX(), 0);
        EXPECT_EQ(pictureOf(s->getPopSprite(k)), "baloon_blast_4.png");
        advance(2.12 - (now() - tTap) - 2 * frame());
        EXPECT_FLOAT_EQ(balloon->getScaleX(), 0);
        advance(4 * frame());
        EXPECT_FLOAT_EQ(balloon->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(balloon->getScaleY(), 1.0f);
        EXPECT_FLOAT_EQ(s->getPopSprite(k)->getScaleX(), 0);
    }
}

// A pick: the click, the balloon shown and turned upright; a second tap within 1 s does
// nothing; let go before it fits, it goes home, hidden and turned back, and the hint shows.
TEST_F(StallPlay, ABowlBalloonIsPickedAndGoesHomeWhenLetGo) {
    open(2);
    untilOpen();
    eng::Sprite* b = s->getBowlBalloon(3);
    downAt(s, centreOf(b));
    EXPECT_EQ(playsOf("tap button.mp3"), 1u);
    EXPECT_TRUE(s->isBalloonHeld());
    EXPECT_EQ(s->getChosenColour(), 3);
    frames(1);
    EXPECT_TRUE(b->isVisible());
    advance(0.25);
    EXPECT_FLOAT_EQ(b->getRotation(), 0);
    moveAt(s, eng::Vec2(300, 500));
    EXPECT_EQ(b->getPosition(), eng::Vec2(300, 500));
    EXPECT_EQ(b->getLocalZOrder(), 100);
    EXPECT_FALSE(s->getPickHintHand()->isVisible());
    upAt(s, eng::Vec2(300, 500));
    EXPECT_FALSE(s->isBalloonHeld());
    EXPECT_EQ(b->getLocalZOrder(), 1);
    EXPECT_TRUE(s->getPickHintHand()->isVisible());
    advance(0.5);
    EXPECT_EQ(b->getPosition(), eng::Vec2(474, 100));
    EXPECT_FLOAT_EQ(b->getRotation(), 90);
    EXPECT_FALSE(b->isVisible());
    tapAt(s, centreOf(b));  // still busy from the pick
    EXPECT_EQ(playsOf("tap button.mp3"), 1u);
    advance(0.5);
    tapAt(s, centreOf(b));
    EXPECT_EQ(playsOf("tap button.mp3"), 2u);
}

// The fit: the two centres at most 10 apart across and up and down, wherever it is dragged
// from; then the put sound and a voice by the draw, the spinner, the balloon on the nozzle
// at 0.6 s, the pump open at 3 s. Meanwhile no bowl balloon reacts.
TEST_F(StallPlay, TheBalloonFitsWithinTenOfTheNozzle) {
    struct Case {
        eng::Vec2 offset;
        bool fits;
        uint32_t draw;
        const char* voice;
    };
    const Case cases[] = {
        {{10, 0}, true, 0, "BEAUTIFUL COLOR .mp3"},
        {{-10, 10}, true, 1, "VERY CUTE .mp3"},
        {{0, -10}, true, 5, "THAT'S MY FAVORITE COLOR BALLOON .mp3"},
        {{10.5f, 0}, false, 0, nullptr},
        {{0, -10.5f}, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
        audio()->clearEvents();
        open(1);
        untilOpen();
        downAt(s, centreOf(s->getBowlBalloon(1)));
        eng::Random::script({c.draw});
        const eng::Vec2 probe = centreOf(s->getNozzleProbe());
        moveAt(s, eng::Vec2(probe.x + c.offset.x, probe.y + c.offset.y));
        EXPECT_EQ(!s->isPickOpen(), c.fits);
        if (!c.fits) {
            EXPECT_EQ(playsOf("balloon  put sound.mp3"), 0u);
            upAt(s, probe);
            continue;
        }
        const double tFit = now();
        const auto p = plays();
        ASSERT_GE(p.size(), 2u);
        EXPECT_EQ(p[p.size() - 2].file, "balloon  put sound.mp3");
        EXPECT_EQ(p.back().file, c.voice);
        EXPECT_TRUE(s->isBalloonHeld());
        EXPECT_FLOAT_EQ(s->getPickHintHand()->getScaleX(), 0);

        tapAt(s, centreOf(s->getBowlBalloon(2)), 1);
        EXPECT_EQ(playsOf("tap button.mp3"), 1u);
        rub(6);  // not yet open
        EXPECT_EQ(s->getRubCount(), 0);

        advance(0.6 + 2 * frame());
        eng::Sprite* nozzle = s->getNozzleBalloon(1);
        EXPECT_TRUE(nozzle->isVisible());
        EXPECT_FLOAT_EQ(nozzle->getScaleX(), 1.0f);
        EXPECT_FALSE(s->getBowlBalloon(1)->isVisible());
        EXPECT_EQ(s->getBowlBalloon(1)->getPosition(), eng::Vec2(584, 655));
        advance(0.5);
        EXPECT_TRUE(s->getSpinIndicator()->isVisible());
        const float turn0 = s->getSpinIndicator()->getRotation();
        advance(0.75);
        EXPECT_NEAR(s->getSpinIndicator()->getRotation() - turn0, 90, 3);

        advance(3.0 - (now() - tFit) + 2 * frame());
        EXPECT_TRUE(s->isPumpLive());
        EXPECT_EQ(playsOf("LET'S PUT SOME AIR IN THE BALLOONS .mp3"), 1u);
        rub(1);
        EXPECT_FALSE(s->getSpinIndicator()->isVisible());
        EXPECT_EQ(s->getRubCount(), 1);
        upAt(s, probe);
    }
}

// Every third rubbing move adds a level; the balloon on the nozzle takes stage L / 5 at
// levels 5 to 35; at 40 (117 moves) the full balloon shows at 2 R and the nozzle one hides.
// The knob turns 3° a move; one pump loop plays at a time, a new one at most every 3 s.
TEST_F(StallPlay, RubbingPumpsStageByStageUpToTheFullBalloon) {
    open(4);
    untilOpen();
    pickAndFit(2);
    advance(3.0 + 2 * frame());
    eng::Sprite* nozzle = s->getNozzleBalloon(2);
    const std::vector<std::pair<int, int>> stages = {{12, 1}, {27, 2}, {42, 3}, {57, 4},
                                                     {72, 5}, {87, 6}, {102, 7}};
    int done = 0;
    for (const auto& [moves, stage] : stages) {
        SCOPED_TRACE("moves " + std::to_string(moves));
        rub(moves - 1 - done);
        EXPECT_EQ(s->getAirLevel(), 5 * stage - 1);
        rub(1);
        done = moves;
        EXPECT_EQ(s->getAirLevel(), 5 * stage);
        frames(2);
        EXPECT_EQ(pictureOf(nozzle), Baloon_inside_view::balloonPicture(2, stage));
    }
    EXPECT_NEAR(s->getPumpKnob()->getRotation(), 3.0f * done, 1e-3);
    const auto loops = effectsOf("knob on.mp3");
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_TRUE(loops[0].loop);

    // Past 3 s a rub starts a new loop and stops the old one.
    advance(3.1);
    rub(1);
    const auto again = effectsOf("knob on.mp3");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_FALSE(audio()->isEffectPlaying(again[0].id));
    EXPECT_TRUE(audio()->isEffectPlaying(again[1].id));

    rub(117 - done - 2);
    EXPECT_EQ(s->getAirLevel(), 39);
    EXPECT_FALSE(s->getFullBalloon(2)->isVisible() && s->getFullBalloon(2)->getScaleX() > 0);
    rub(1);
    EXPECT_EQ(s->getAirLevel(), 40);
    EXPECT_FALSE(audio()->isEffectPlaying(again[1].id));
    EXPECT_EQ(pictureOf(nozzle), Baloon_inside_view::balloonPicture(2, 8));
    EXPECT_FALSE(nozzle->isVisible());
    EXPECT_TRUE(s->getFullBalloon(2)->isVisible());
    EXPECT_FLOAT_EQ(s->getFullBalloon(2)->getScaleX(), 2.0f);
    EXPECT_FALSE(s->isHandOverLive());
    advance(0.3 + 2 * frame());
    EXPECT_TRUE(s->isHandOverLive());
    advance(0.25);
    EXPECT_FLOAT_EQ(s->getHandOverHintHand()->getScaleX(), 1.0f);
}

// Rubbing on to 45 (132 moves) bursts the balloon, also while it follows the finger: four
// blasts of 0.44 s, the burst pictures 0.3 s apart, the sad voice, expressions every 2 s.
// 1.5 s later picking opens again; the knob pumps nothing until the next fit.
TEST_F(StallPlay, RubbingToFortyFiveBurstsItAndPickingOpensAgain) {
    open(1);
    untilOpen();
    pumpToFull(4);
    advance(0.3 + 2 * frame());  // the full balloon now follows the finger
    rub(14);
    EXPECT_EQ(s->getAirLevel(), 44);
    EXPECT_NEAR(s->getFullBalloon(4)->getPositionX(), centreOf(s->getPumpKnob()).x + 5, 1e-3);
    EXPECT_NEAR(s->getFullBalloon(4)->getPositionY(), centreOf(s->getPumpKnob()).y, 1e-3);
    eng::Random::script({0, 0, 0});
    rub(1);
    const double tBurst = now();
    EXPECT_EQ(s->getAirLevel(), 45);
    EXPECT_EQ(playsOf("Mouse_Sad.mp3"), 1u);
    EXPECT_TRUE(s->isPumpClosed());
    EXPECT_FALSE(s->isBalloonHeld());
    EXPECT_FALSE(s->isHandOverLive());
    EXPECT_FLOAT_EQ(s->getFullBalloon(4)->getScaleX(), 0);
    EXPECT_EQ(s->getHandOverHintHand()->getPosition(), eng::Vec2(100000, 100000));
    EXPECT_EQ(trackAnimation(s->getLeaver(), 0), "Sad_EB");
    rub(3);
    EXPECT_EQ(s->getAirLevel(), 45);

    // Stage 12 comes as the balloon hides at 1.2 s.
    eng::Sprite* nozzle = s->getNozzleBalloon(4);
    for (int stage = 9; stage <= 11; ++stage) {
        advance(0.3 * (stage - 8) + 2 * frame() - (now() - tBurst));
        EXPECT_EQ(pictureOf(nozzle), Baloon_inside_view::balloonPicture(4, stage));
    }
    EXPECT_TRUE(nozzle->isVisible());
    advance(0.3 + 2 * frame());
    EXPECT_FALSE(nozzle->isVisible());
    EXPECT_EQ(pictureOf(nozzle), Baloon_inside_view::balloonPicture(4, 1));

    advance(1.5 - (now() - tBurst) + 2 * frame());
    EXPECT_TRUE(s->isPickOpen());
    EXPECT_FALSE(s->isPumpClosed());
    EXPECT_FALSE(s->isPumpLive());
    EXPECT_EQ(s->getAirLevel(), 1);
    EXPECT_EQ(s->getRubCount(), 0);
    EXPECT_EQ(s->getBowlBalloon(4)->getPosition(), eng::Vec2(654, 179));
    EXPECT_FALSE(s->getBowlBalloon(4)->isVisible());
    rub(9);
    EXPECT_EQ(s->getRubCount(), 0);
    EXPECT_EQ(eng::Random::scriptedLeft(), 3u);
    advance(2.0 - (now() - tBurst) + 2 * frame());
    EXPECT_EQ(eng::Random::scriptedLeft(), 2u);
    advance(2.0);
    EXPECT_EQ(eng::Random::scriptedLeft(), 1u);
    upAt(s, centreOf(s->getPumpKnob()));
    const auto blasts = effectsOf("balloon blast.mp3");
    ASSERT_EQ(blasts.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(blasts[i].time - tBurst, 0.44 * i, 2.5 / 60);
        EXPECT_NEAR(stopTimeOf(blasts[i].id) - blasts[i].time, 0.44, 2.5 / 60);
    }

    // A new pick fits and pumps.
    pickAndFit(1);
    advance(3.0 + 2 * frame());
    rub(3);
    EXPECT_EQ(s->getAirLevel(), 2);
}

// A burst within the 0.3 s before the full balloon would follow the finger cancels that:
// the empty box of the burst balloon reaches the animal and nothing is handed over.
TEST_F(StallPlay, ABurstBalloonIsNeverHandedOver) {
    open(2);
    untilOpen();
    pumpToFull(1);
    rub(15);  // the same instant: level 45 before the hand-over opens
    EXPECT_EQ(s->getAirLevel(), 45);
    advance(1.0);
    EXPECT_FALSE(s->isHandOverLive());
    handOverNow();
    advance(5.0);
    EXPECT_FALSE(handedOver());
    EXPECT_EQ(playsOf("particle 2.mp3"), 0u);
}

// Let go during the hand-over: the balloon goes back above the knob, pumping ends for good,
// and a touch on the balloon takes it up again.
TEST_F(StallPlay, LetGoDuringTheHandOverTheBalloonWaitsToBeTakenAgain) {
    open(2);
    untilOpen();
    pumpToFull(2);
    advance(0.3 + 2 * frame());
    moveAt(s, eng::Vec2(500, 800));
    EXPECT_EQ(s->getFullBalloon(2)->getPosition(), eng::Vec2(500, 800));
    EXPECT_FALSE(s->getHandOverHintHand()->isVisible());
    upAt(s, eng::Vec2(500, 800));
    EXPECT_TRUE(s->isRegrabPending());
    EXPECT_FALSE(s->isPumpLive());
    EXPECT_EQ(s->getFullBalloon(2)->getPosition(), eng::Vec2(573, 520));
    EXPECT_TRUE(s->getHandOverHintHand()->isVisible());
    downAt(s, eng::Vec2(500, 800));
    moveAt(s, eng::Vec2(520, 800));
    EXPECT_EQ(s->getFullBalloon(2)->getPosition(), eng::Vec2(573, 520));
    upAt(s, eng::Vec2(520, 800));
    downAt(s, centreOf(s->getFullBalloon(2)));
    EXPECT_TRUE(s->isHandOverLive());
    EXPECT_EQ(playsOf("tap button.mp3"), 2u);
    rub(30);
    EXPECT_EQ(s->getAirLevel(), 40);
    handOverNow();
    EXPECT_TRUE(handedOver());
}

// The hand-over of each colour: its slot on the greeter and the leaver, the others off;
// the greeter leaves after 2 s, the leaver grows and walks off with it; the end 3.5 s
// later; rubbing after it never pumps again; floor balloons still burst; nothing of the
// scene is left once it goes.
TEST_F(StallPlay, EachColourIsHandedOverAndTheSceneEnds) {
    const char* slots[] = {"Red_Ballon", "Pink_Ballon", "Blue_Ballon", "1"};
    for (int c = 1; c <= 4; ++c) {
        SCOPED_TRACE("colour " + std::to_string(c));
        audio()->clearEvents();
        open(3);
        untilOpen();
        pumpToFull(c);
        EXPECT_EQ(pictureOf(s->getFullBalloon(c)), "baloon_full_" + std::to_string(c) + ".png");
        advance(0.3 + 2 * frame());
        handOverNow();
        const double tHand = now();
        ASSERT_TRUE(handedOver());
        EXPECT_FALSE(s->isHandOverLive());
        EXPECT_FALSE(s->isPumpLive());
        EXPECT_TRUE(s->isPumpClosed());
        EXPECT_FLOAT_EQ(s->getFullBalloon(c)->getScaleX(), 0);
        for (auto* skeleton : {s->getGreeter(), s->getLeaver()})
            for (const char* slot : {"Blue_Ballon", "Pink_Ballon", "1", "Red_Ballon"})
                EXPECT_EQ(slotAlpha(skeleton, slot), slot == std::string(slots[c - 1]) ? 1 : 0)
                    << slot;
        EXPECT_EQ(trackAnimation(s->getLeaver(), 0), "Walk_Balloon_step_2_EB");

        downAt(s, centreOf(s->getPumpKnob()));
        rub(30);
        EXPECT_EQ(s->getAirLevel(), 40);
        EXPECT_EQ(playsOf("Mouse_Sad.mp3"), 0u);
        upAt(s, centreOf(s->getPumpKnob()));

        advance(2.0 + 2 * frame());
        EXPECT_EQ(s->getGreeter()->getPosition(), eng::Vec2(100000, 100000));
        EXPECT_TRUE(s->getLeaver()->isVisible());
        EXPECT_FLOAT_EQ(s->getLeaver()->getScaleX(), -1.8f);
        EXPECT_FLOAT_EQ(s->getLeaver()->getScaleY(), 1.8f);
        advance(3.5 - (now() - tHand) + 2 * frame());
        EXPECT_EQ(playsOf("particle 2.mp3"), 1u);
        EXPECT_EQ(playsOf("IT;S GONNA BE FUN .mp3"), 1u);
        EXPECT_FALSE(s->isScheduled(schedule_selector(Baloon_inside_view::mouseFrontExp)));
        advance(5.0);
        EXPECT_EQ(s->getLeaver()->getPosition(), eng::Vec2(1000, 80));
    }
    const auto ends = particlesOf(s, "PhaseCompleteParticle.plist");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]->getPosition(), eng::Vec2(384, 512));
    EXPECT_EQ(ends[0]->getLocalZOrder(), 100000);
    tapAt(s, s->getFloorBalloon(1)->getPosition());
    EXPECT_EQ(playsOf("balloon blast.mp3"), 1u);

    s = nullptr;
    runScene(eng::Scene::create());
    expectOnlyRunningSceneAlive();
}

// Let go at 40 to 44 before any hand-over drag: the full balloon stays shown and pumping
// ends, so it can no longer burst; it is then handed over.
TEST_F(StallPlay, LettingGoWhileFullEndsPumping) {
    open(5);
    untilOpen();
    pumpToFull(3);
    rub(6);
    EXPECT_EQ(s->getAirLevel(), 42);
    upAt(s, centreOf(s->getPumpKnob()));
    EXPECT_TRUE(s->isPumpClosed());
    EXPECT_TRUE(s->getFullBalloon(3)->isVisible());
    EXPECT_FLOAT_EQ(s->getFullBalloon(3)->getScaleX(), 2.0f);
    advance(0.5);
    downAt(s, centreOf(s->getPumpKnob()));
    rub(30);
    EXPECT_EQ(s->getAirLevel(), 42);
    EXPECT_EQ(playsOf("Mouse_Sad.mp3"), 0u);
    handOverNow();
    EXPECT_TRUE(handedOver());
}

// Let go at air level 15 or below while pumping: every effect stops, voices included;
// above it only the pump loop stops.
TEST_F(StallPlay, LettingGoAtALowLevelStopsEverySound) {
    for (const auto& [moves, stopsAll] : {std::pair{42, true}, std::pair{45, false}}) {
        SCOPED_TRACE("moves " + std::to_string(moves));
        audio()->clearEvents();
        open(1);
        untilOpen();
        pickAndFit(1);
        advance(3.0 + 2 * frame());
        rub(moves);
        const unsigned loop = s->getPumpSoundId();
        ASSERT_TRUE(audio()->isEffectPlaying(loop));
        upAt(s, centreOf(s->getPumpKnob()));
        EXPECT_FALSE(audio()->isEffectPlaying(loop));
        EXPECT_EQ(events(AudioEvent::Kind::StopAllEffects).size(), stopsAll ? 1u : 0u);
    }
}

// Without skeleton files the animals are nodes that ignore every call, and the scene
// still comes to its end by touches.
TEST_F(StallPlay, WithoutSkeletonFilesTheSceneStillEnds) {
    for (const stall::Animal& a : stall::kAnimalRows)
        for (const char* name : {a.side, a.front})
            for (const char* ext : {".json", ".atlas"})
                std::remove((assetDir() + name + ext).c_str());
    open(4);
    EXPECT_FALSE(s->getWalker()->hasSkeleton());
    EXPECT_FALSE(s->getGreeter()->hasSkeleton());
    untilOpen();
    EXPECT_EQ(playsOf("Squirrel_Hi.mp3"), 1u);
    pumpToFull(4);
    advance(0.3 + 2 * frame());
    handOverNow();
    EXPECT_TRUE(handedOver());
    advance(3.6);
    EXPECT_EQ(playsOf("IT;S GONNA BE FUN .mp3"), 1u);
}

}  // namespace
