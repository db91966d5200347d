#include <string>
#include <vector>

#include "CanTossKit.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "shell/Level_screen.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"

namespace {

using tg::CanTossFixture;

class CanTossEndTest : public CanTossFixture {
protected:
    // A body of the test's own, without a sprite, that meets nothing: it falls only while the
    // world is stepped.
    b2Body* addProbe() {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(5, 25);
        b2Body* probe = game->getWorld()->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.1f;
        probe->CreateFixture(&circle, 1);
        Game::setFilter(probe, Filter::Gone);
        return probe;
    }
    bool worldSteps(b2Body* probe) {
        const float y = probe->GetPosition().y;
        frames(2);
        return probe->GetPosition().y != y;
    }
    int bodies() const {
        int n = 0;
        for (b2Body* b = game->getWorld()->GetBodyList(); b; b = b->GetNext()) ++n;
        return n;
    }
    std::vector<double> timesOf(const std::string& file, double since) const {
        std::vector<double> out;
        for (const eng::AudioEvent& e : playsSince(since))
            if (e.file == file) out.push_back(e.time);
        return out;
    }
    // Cans 1 and 2 knocked off and counted, can 3 held still where it stands.
    void twoCansDown() {
        canBody(3)->SetEnabled(false);
        knockOff(1);
        knockOff(2);
        ASSERT_GE(frameWhen([&] { return game->getFallenCans() == 2; }, 3.0), 0);
    }
    void loseAllBalls() {
        for (int n = 1; n <= 3; ++n) dropOut(n);
    }
};

// Knocked below the table's edge, a can jumps behind the table, shrinks to half in 0.5 s and
// passes through everything; counted once it is low, it goes with its body.
TEST_F(CanTossEndTest, ACanOffTheTableJumpsBehindItAndGoesOnceCounted) {
    openActive();
    canBody(3)->SetEnabled(false);  // held still, so that it does not follow
    knockOff(1);
    frames(1);
    eng::Sprite* can = game->getCan(1);
    EXPECT_EQ(can->getOpacity(), 250);
    EXPECT_EQ(can->getLocalZOrder(), 1);
    EXPECT_EQ(can->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(hasFilter(canBody(1), Filter::Flying));
    advance(0.5);
    EXPECT_FLOAT_EQ(can->getScaleX(), 0.5f);

    const int before = bodies();
    const double counted = frameWhen([&] { return game->getFallenCans() == 1; }, 2.0);
    ASSERT_GE(counted, 0);
    EXPECT_EQ(game->getCan(1), nullptr);
    EXPECT_EQ(bodies(), before - 1);
    advance(1.0);
    EXPECT_EQ(game->getFallenCans(), 1);
    EXPECT_EQ(game->getFallenCansHeard(), 1);
}

// A can that was hit and comes down is counted once, its body frozen where it lies and its
// sprite left in place.
TEST_F(CanTossEndTest, AHitCanThatComesDownIsCountedOnceAndStays) {
    openActive();
    hover(2, canAt(2), 0.65f);
    frames(1);
    ASSERT_EQ(game->getCan(2)->getOpacity(), 249);
    canBody(2)->SetTransform(b2Vec2(15, 7), 0);
    frames(1);
    EXPECT_EQ(game->getFallenCans(), 1);
    EXPECT_FALSE(canBody(2)->IsEnabled());
    const eng::Vec2 lies = canAt(2);
    advance(1.0);
    EXPECT_EQ(game->getFallenCans(), 1);
    ASSERT_NE(game->getCan(2), nullptr);
    EXPECT_EQ(canAt(2), lies);
}

// The third can down wins: the burst a second later, the sprites fading (the balls at rest
// then count as lost), and 3 s after the end the update stops, the celebration bursts again
// and the level button pulses.
TEST_F(CanTossEndTest, TheThirdCanDownWinsAndCelebrates) {
    openActive();
    b2Body* probe = addProbe();
    const double t = now();
    for (int n = 1; n <= 3; ++n) knockOff(n);
    const double won = frameWhen([&] { return game->isFinished(); }, 3.0);
    ASSERT_GE(won, 0);
    EXPECT_EQ(game->getFallenCans(), 3);
    EXPECT_TRUE(game->isSuccess());
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(game->getBall(n)->getNumberOfRunningActions(), 1u);
    advance(0.1);
    EXPECT_EQ(game->getLostBalls(), 3);

    advance(won + 2.9 - now());
    const auto bursts = timesOf("PARTICLE.mp3", t);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0] - won, 1.0, 4.0 / 60);
    EXPECT_TRUE(worldSteps(probe));
    advance(won + 3.0 + kTol - now());
    EXPECT_FALSE(worldSteps(probe));
    const auto all = timesOf("PARTICLE.mp3", t);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NEAR(all[1] - won, 3.0, kTol + frame());
    EXPECT_NE(game->getLevelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);
    EXPECT_FALSE(MiniGameShell::isFailPopupShown(game->getFailPopup().layer));
    EXPECT_FALSE(game->isSuccess());
}

// Three balls lost with cans standing: 3 s later the update stops and the popup is there at
// once; its replay starts a new can toss through a 0.5 s fade.
TEST_F(CanTossEndTest, ThreeBallsLostShowThePopupWhoseReplayStartsAgain) {
    openActive();
    b2Body* probe = addProbe();
    loseAllBalls();
    frames(1);
    const double lost = now() - frame();
    EXPECT_EQ(game->getLostBalls(), 3);
    EXPECT_TRUE(game->isFinished());
    EXPECT_FALSE(game->isSuccess());

    advance(3.0 - frame());
    const eng::Node* popup = game->getFailPopup().layer;
    EXPECT_FALSE(MiniGameShell::isFailPopupShown(popup));
    frames(1);
    EXPECT_NEAR(now() - frame() - lost, 3.0, 1e-6);
    EXPECT_TRUE(MiniGameShell::isFailPopupShown(popup));
    EXPECT_FLOAT_EQ(popup->getScaleX(), 1);
    EXPECT_EQ(popup->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(worldSteps(probe));
    EXPECT_TRUE(timesOf("PARTICLE.mp3", 0).empty());

    const double tap = now();
    tapAt(game, game->getFailPopup().replay->getParent()->getPosition());
    EXPECT_EQ(playedFiles(tap), std::vector<std::string>{"other button.mp3"});
    ASSERT_GE(untilFade(1.0), 0);
    EXPECT_DOUBLE_EQ(fadeDuration(), 0.5);
    ASSERT_TRUE(settle());
    auto* again = screen<Game>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, game);
    EXPECT_EQ(again->getLostBalls(), 0);
    expectOnlyRunningSceneAlive();
}

// The loss turns into a win when the last can, knocked off or hit before it, comes down in the
// 3 s before the end; a can left untouched until then no longer falls off the table.
TEST_F(CanTossEndTest, TheLastCanComingDownAfterTheLossMakesItAWin) {
    enum class Can3 { KnockedOffBefore, HitBefore, PushedAfter };
    const struct {
        Can3 can3;
        const char* name;
        bool wins;
    } cases[] = {{Can3::KnockedOffBefore, "knocked off before", true},
                 {Can3::HitBefore, "hit before, standing", true},
                 {Can3::PushedAfter, "untouched, pushed after", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openActive();
        const double t = now();
        twoCansDown();
        if (c.can3 == Can3::KnockedOffBefore) {
            knockOff(3);
            frames(1);
            ASSERT_EQ(game->getCan(3)->getOpacity(), 250);
        } else if (c.can3 == Can3::HitBefore) {
            hover(3, canAt(3), 0.65f);  // can 3 is held still where it stands
            frames(1);
            ASSERT_EQ(game->getCan(3)->getOpacity(), 249);
        }
        loseAllBalls();
        frames(1);
        const double lost = now() - frame();
        ASSERT_TRUE(game->isFinished());
        EXPECT_FALSE(game->isSuccess());
        if (c.can3 == Can3::HitBefore) {
            canBody(3)->SetEnabled(true);
            canBody(3)->SetTransform(b2Vec2(13, 7), 0);
        } else if (c.can3 == Can3::PushedAfter) {
            knockOff(3);
            frames(1);
            EXPECT_EQ(game->getCan(3)->getOpacity(), 255);
        }
        advance(lost + 3.1 - now());  // the end, and the frame after it
        EXPECT_EQ(game->getFallenCans(), c.wins ? 3 : 2);
        EXPECT_EQ(game->getCelebration()->getTag(), c.wins ? 10 : eng::Node::INVALID_TAG);
        EXPECT_NE(MiniGameShell::isFailPopupShown(game->getFailPopup().layer), c.wins);
        EXPECT_EQ(timesOf("PARTICLE.mp3", t).size(), c.wins ? 2u : 0u);
    }
}

// Every dynamic body removed in one walk of the list: the walk reads each next body first.
TEST_F(CanTossEndTest, SixBodiesRemovedInOneFrameLeaveOnlyTheStaticOnes) {
    openActive();
    for (int n = 1; n <= 3; ++n) knockOff(n);
    frames(1);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(game->getCan(n)->getOpacity(), 250);
        canBody(n)->SetTransform(b2Vec2(canBody(n)->GetPosition().x, 5), 0);
    }
    loseAllBalls();
    frames(1);
    EXPECT_EQ(bodies(), 2);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(game->getCan(n), nullptr);
        EXPECT_EQ(game->getBall(n), nullptr);
    }
    EXPECT_EQ(game->getFallenCans(), 3);
    EXPECT_EQ(game->getLostBalls(), 3);
    EXPECT_TRUE(game->isSuccess());
    advance(4);
    expectOnlyRunningSceneAlive();
}

// A held ball whose body goes takes its joint with it: the scene forgets the joint, and the
// finger's later moves and lift touch nothing.
TEST_F(CanTossEndTest, ABallRemovedWhileHeldTakesItsJointAlong) {
    openActive();
    grabAndDrag(2, {384, 330}, 5, 0.5);
    ASSERT_NE(game->getMouseJoint(), nullptr);
    game->getBall(2)->setOpacity(250);  // as if it had been thrown
    frames(1);
    EXPECT_EQ(game->getBall(2), nullptr);
    EXPECT_EQ(game->getMouseJoint(), nullptr);
    EXPECT_EQ(game->getWorld()->GetJointCount(), 0);
    moveAt(game, {384, 500});
    upAt(game, {384, 500});
    EXPECT_TRUE(game->getTouchListener()->isEnabled());
    frames(2);
    EXPECT_EQ(game->getLostBalls(), 1);
}

// The level button: the update and the timers stop, the click, the dispatcher off, and 0.3 s
// later the interstitial and a 0.1 s fade to the level select; no sound is cut.
TEST_F(CanTossEndTest, TheLevelButtonLeavesForTheLevelSelect) {
    openActive();
    b2Body* probe = addProbe();
    const double t = now();
    tapNode(game->getLevelButton());
    EXPECT_EQ(playedFiles(t), std::vector<std::string>{"other button.mp3"});
    EXPECT_FALSE(dispatcherOn());
    EXPECT_FALSE(worldSteps(probe));
    EXPECT_TRUE(events(eng::AudioEvent::Kind::StopAllEffects).empty());
    const double fade = untilFade(1.0);
    EXPECT_NEAR(fade - t, 0.3, 2.5 / 60);
    EXPECT_DOUBLE_EQ(fadeDuration(), 0.1);
    ASSERT_EQ(callsOf("showInterstitialAd").size(), 1u);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Level_screen>(), nullptr);
    expectOnlyRunningSceneAlive();
}

}  // namespace
