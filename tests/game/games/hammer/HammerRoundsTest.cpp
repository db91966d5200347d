#include <string>
#include <vector>

#include "HammerTestKit.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"

namespace {

using eng::AudioEvent;
using hammer_test::HammerFixture;
using hammer_test::kOrders;

class HammerRoundsTest : public HammerFixture {
  protected:
    // The four pops of a round started at `start`: each mouse's "Up_Down" at its order
    // number in seconds, and a squeak 0.2 s after each.
    void expectPops(double start, const int (&row)[4]) {
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE("mouse " + std::to_string(k));
            bool seen = false;
            for (const hammer_test::Start& s : startsOf("Up_Down", start))
                if (s.mouse == k && s.time < start + 4.5) {
                    EXPECT_NEAR(s.time - start, row[k - 1], 2.5 * kFrame);
                    EXPECT_FALSE(seen) << "one pop a round";
                    seen = true;
                }
            EXPECT_TRUE(seen);
        }
        const auto squeaks = squeaksSince(start);
        ASSERT_GE(squeaks.size(), 4u);
        for (const eng::AudioEvent& e : playsSince(start)) {
            if (e.file.rfind("groundhog ", 0) != 0) continue;
            EXPECT_TRUE(e.file == "groundhog 1.mp3" || e.file == "groundhog 2.mp3" ||
                        e.file == "groundhog 3.mp3")
                << e.file;
        }
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(squeaks[i] - start, i + 1.2, 2.5 * kFrame);
    }
    int particleCount() const {
        int n = 0;
        for (eng::Node* child : game->getChildren())
            if (dynamic_cast<eng::ParticleSystem*>(child)) ++n;
        return n;
    }
};

// Round 1 of set 1 starts 4 s after the build: mice pop at 5, 6, 7, 8 s with a squeak 0.2 s
// later each, all four idle from 9.5 s (and not at 6.5 s), taps count from 10.2 s.
TEST_F(HammerRoundsTest, TheFirstRoundPopsSqueaksIdlesAndArmsOnTime) {
    writeMouse();
    open(true);
    at(3.9);
    EXPECT_EQ(game->getRoundCounter(1), 0);
    EXPECT_EQ(game->currentStep(), 0);
    at(4.1);
    EXPECT_EQ(game->getRoundCounter(1), 1);
    EXPECT_EQ(game->currentStep(), 1);

    at(10.1);
    EXPECT_FALSE(armed());
    expectPops(t0 + 4, kOrders[0][0]);
    // "Down_to_UpIdeal" is replaced at once by the looping "Idle_EB"; nothing at 6.5 s.
    for (const char* name : {"Down_to_UpIdeal", "Idle_EB"}) {
        SCOPED_TRACE(name);
        const auto idles = startsOf(name, t0);
        ASSERT_EQ(idles.size(), 4u);
        for (const auto& idle : idles) EXPECT_NEAR(idle.time - t0, 9.5, 2.5 * kFrame);
    }
    for (int k = 1; k <= 4; ++k) {
        skel::TrackEntry* entry = game->getMouse(k)->getCurrent(1);
        EXPECT_EQ(entry->getAnimation().getName(), "Idle_EB");
        EXPECT_TRUE(entry->getLoop());
    }

    at(10.3);
    EXPECT_TRUE(armed());
    for (int k = 1; k <= 4; ++k) EXPECT_FLOAT_EQ(game->getTapTarget(k)->getScale(), 1.7f);
}

// All fifteen rounds, tapped in order: each round pops its table's order and arms its
// targets 6.2 s (8 s in set 4 rounds 1 and 3 and set 5 round 1) after its start, 3 s after
// the last hit of the round before, 6.5 s after the last hit of the set before.
TEST_F(HammerRoundsTest, EveryRoundFollowsItsTableAndArmsOnTime) {
    const double kArm[5][3] = {
        {6.2, 6.2, 6.2}, {6.2, 6.2, 6.2}, {6.2, 6.2, 6.2}, {8.0, 6.2, 8.0}, {8.0, 6.2, 6.2}};
    writeMouse();
    open(true);
    double start = t0 + 4;
    for (int set = 0; set < 5; ++set) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("set " + std::to_string(set + 1) + " round " + std::to_string(round + 1));
            untilHammerIdle();
            const double armedAt = untilArmed();
            EXPECT_NEAR(armedAt - start, kArm[set][round], 2.5 * kFrame);
            expectPops(start, kOrders[set][round]);
            EXPECT_EQ(game->getRoundCounter(set + 1), round + 1);
            EXPECT_FLOAT_EQ(game->getSetLabel(set + 1)->getScale(), 1);
            for (int other = 1; other <= 5; ++other) {
                if (other == set + 1) continue;
                EXPECT_FLOAT_EQ(game->getSetLabel(other)->getScale(), 0);
            }

            const double last = playRound(kOrders[set][round]);
            EXPECT_EQ(game->getMissCount(), 0);
            frames(1);
            EXPECT_FALSE(armed()) << "disarmed from the fourth hit on";
            start = last + (round < 2 ? 3.0 : 6.5);
        }
        EXPECT_EQ(game->getRoundCounter(set + 1), phase_9::kSetFinished);
    }
}

// After the third round the set's celebration makes one particle 0.5 s after the hit and
// parks it 3 s later, when the next set's label, lives and count are set; the next set's
// first round starts 3 s after that. Misses of the finished set are forgotten.
TEST_F(HammerRoundsTest, ASetEndCelebratesOnceThenPassesToTheNextSet) {
    open();
    playRound(kOrders[0][0]);
    playRound(kOrders[0][1]);
    untilHammerIdle();
    untilArmed();
    tapMouse(4);  // a miss at step 1 of round 3 (order 3, 2, 1, 4)
    ASSERT_EQ(game->getMissCount(), 1);
    const double last = playRound(kOrders[0][2]);
    EXPECT_EQ(game->getRoundCounter(1), phase_9::kSetFinished);
    EXPECT_EQ(game->getParticleOnce(), 1);
    const int particles = particleCount();

    advance(0.45);
    EXPECT_EQ(game->getSetCompleteParticle(), nullptr);
    advance(0.1);
    eng::ParticleSystem* burst = game->getSetCompleteParticle();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), eng::Vec2(512, 800));
    EXPECT_EQ(burst->getLocalZOrder(), 20);
    EXPECT_EQ(game->getParticleOnce(), 0);

    at(last - t0 + 3.4);
    EXPECT_EQ(burst->getPosition(), eng::Vec2(512, 800));
    EXPECT_FLOAT_EQ(game->getSetLabel(1)->getScale(), 1);
    EXPECT_FALSE(game->getLifeHammer(3)->isVisible());
    at(last - t0 + 3.6);
    EXPECT_EQ(burst->getPosition(), eng::Vec2(51002, 30084));
    EXPECT_FLOAT_EQ(game->getSetLabel(1)->getScale(), 0);
    EXPECT_FLOAT_EQ(game->getSetLabel(2)->getScale(), 1);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(game->getLifeHammer(i)->isVisible());
    EXPECT_EQ(game->getMissCount(), 0);
    EXPECT_FLOAT_EQ(game->getProgressBar()->getPercentage(), 0);

    // The celebration's timer runs on every 0.5 s until the round start, with no new burst.
    at(last - t0 + 6.4);
    EXPECT_EQ(particleCount(), particles + 1);
    EXPECT_EQ(game->getRoundCounter(2), 0);
    at(last - t0 + 6.6);
    EXPECT_EQ(game->getRoundCounter(2), 1);
    at(last - t0 + 7.8);
    const auto squeaks = squeaksSince(last);
    ASSERT_FALSE(squeaks.empty());
    EXPECT_NEAR(squeaks[0] - last, 7.7, 3.5 * kFrame);
}

// Three misses, then replay: "tap button.mp3" after a stop of every sound, the popup gone,
// the lives back, the count at 0, the set in play back to waiting; its round 1 starts 3 s
// later and its first mouse pops up 4 s after the tap. Finished sets stay finished. Sets 1
// and 5 re-arm the idle at the start, so their mice don't idle before the first pop; after
// the replay of another set they idle at 1 s.
TEST_F(HammerRoundsTest, AReplayRestartsTheSetInPlayFromItsFirstRound) {
    struct Case {
        int set, round;  // where the three misses fall
        bool idlesAtOne;
    };
    const Case cases[] = {{1, 1, false}, {3, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("set " + std::to_string(c.set) + " round " + std::to_string(c.round));
        writeMouse();
        open(true);
        playSets(c.set - 1);
        for (int round = 0; round < c.round - 1; ++round) playRound(kOrders[c.set - 1][round]);
        const int(&row)[4] = kOrders[c.set - 1][c.round - 1];
        for (int place : {4, 3, 2}) {
            untilHammerIdle();
            untilArmed();
            tapMouse(mouseAt(row, place));
        }
        ASSERT_TRUE(stepUntil([this] { return game->getPopupState() == phase_9::kPopupShown; }, 3));
        untilHammerIdle();

        const double tTap = now();
        tapNode(game->getReplayButton());
        const auto all = audio()->getEvents();
        ASSERT_GE(all.size(), 2u);
        EXPECT_EQ(all[all.size() - 2].kind, AudioEvent::Kind::StopAllEffects);
        EXPECT_EQ(all.back().file, "tap button.mp3");
        EXPECT_EQ(game->getPopupState(), phase_9::kPopupHidden);
        EXPECT_FLOAT_EQ(game->getPopupPicture()->getScale(), 0);
        EXPECT_FLOAT_EQ(game->getReplayButton()->getScale(), 0);
        EXPECT_FLOAT_EQ(game->getFailLabel()->getScale(), 0);
        EXPECT_TRUE(game->getLevelButton()->isVisible());
        EXPECT_FLOAT_EQ(game->getLevelButton()->getScale(), 1.26f);
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(game->getLifeHammer(i)->isVisible());
        EXPECT_EQ(game->getMissCount(), 0);
        EXPECT_EQ(game->getRoundCounter(c.set), 0);
        EXPECT_EQ(game->currentStep(), 0);
        EXPECT_FLOAT_EQ(game->getProgressBar()->getPercentage(), 0);
        for (int set = 1; set < c.set; ++set)
            EXPECT_EQ(game->getRoundCounter(set), phase_9::kSetFinished);
        EXPECT_FLOAT_EQ(game->getSetLabel(c.set)->getScale(), 1);

        at(tTap - t0 + 2.9);
        EXPECT_EQ(game->getRoundCounter(c.set), 0);
        at(tTap - t0 + 3.1);
        EXPECT_EQ(game->getRoundCounter(c.set), 1);
        at(tTap - t0 + 7.6);
        expectPops(tTap + 3, kOrders[c.set - 1][0]);
        const auto idles = startsOf("Idle_EB", tTap);
        if (c.idlesAtOne) {
            ASSERT_EQ(idles.size(), 4u);
            EXPECT_NEAR(idles[0].time - tTap, 1.0, 2.5 * kFrame);
        } else {
            EXPECT_TRUE(idles.empty());
        }
        // The set is played again from its round 1.
        playRound(kOrders[c.set - 1][0]);
        EXPECT_EQ(game->getMissCount(), 0);

        game = nullptr;
        starts.clear();
        director()->replaceScene(eng::Scene::create());
        frames(2);
    }
}

// A round start of a finished set only cancels what is pending: here the passage to set 2.
TEST_F(HammerRoundsTest, ARoundStartOfAFinishedSetOnlyCancelsTheTimers) {
    open();
    playSets(1);
    advance(1.0);  // the celebration has armed the passage
    game->work_one();
    EXPECT_EQ(game->getRoundCounter(1), 5);
    EXPECT_EQ(game->currentSet(), 0);
    EXPECT_EQ(game->currentStep(), 0);
    const double t = now();
    advance(10);
    EXPECT_TRUE(squeaksSince(t).empty());
    EXPECT_EQ(game->getRoundCounter(2), 0);
    EXPECT_FLOAT_EQ(game->getSetLabel(1)->getScale(), 1);
}

}  // namespace
