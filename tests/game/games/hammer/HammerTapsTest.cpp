#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "HammerTestKit.h"
#include "engine/core/TransitionFade.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "shell/Level_screen.h"

namespace {

using eng::AudioEvent;
using hammer_test::HammerFixture;
using hammer_test::kOrders;
using Outcome = phase_9::TapOutcome;

class HammerTapsTest : public HammerFixture {
  protected:
    // The first round of set 1 (mouse k has order number k), armed.
    void armFirstRound() {
        open();
        ASSERT_NEAR(untilArmed() - t0, 10.2, 1.5 * kFrame);
    }
    // Once the hammer is back and the targets armed, taps the mouse of that place in the
    // round's order; the time of the tap.
    double tapPlace(const int (&row)[4], int place) {
        untilHammerIdle();
        EXPECT_GT(untilArmed(), 0);
        const double t = now();
        tapMouse(mouseAt(row, place));
        return t;
    }
    bool lifeShown(int x) const {
        for (int i = 1; i <= 3; ++i)
            if (game->getLifeHammer(i)->getPositionX() == x)
                return game->getLifeHammer(i)->isVisible();
        ADD_FAILURE() << "no life at " << x;
        return false;
    }
};

TEST_F(HammerTapsTest, TheRuleComparesTheMousesOrderWithTheStep) {
    struct Case {
        int32_t step, order;
        Outcome outcome;
    };
    const Case cases[] = {
        {1, 1, Outcome::Hit},
        {3, 3, Outcome::Hit},
        {4, 4, Outcome::Hit},
        {1, 2, Outcome::Miss},
        {1, 4, Outcome::Miss},
        {3, 4, Outcome::Miss},
        {2, 1, Outcome::Nothing},                   // already hit this round
        {4, 3, Outcome::Nothing},                   // already hit this round
        {1, phase_9::kMissMark, Outcome::Nothing},  // marked in this step
        {0, 1, Outcome::Nothing},                   // no step waits: between rounds
        {0, 3, Outcome::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + ", order " + std::to_string(c.order));
        EXPECT_EQ(phase_9::judgeTap(c.step, c.order), c.outcome);
    }
}

// In round 1 of set 1 (order 1, 2, 3, 4), one tap after a prelude: what it does.
TEST_F(HammerTapsTest, ATapHitsMissesOrDoesNothing) {
    struct Case {
        const char* what;
        std::vector<int> prelude;  // mice tapped first, each once the hammer is back
        bool beforeArming;
        bool duringStrike;
        int mouse;
        Outcome outcome;
    };
    const Case cases[] = {
        {"hit", {}, false, false, 1, Outcome::Hit},
        {"miss", {}, false, false, 3, Outcome::Miss},
        {"already hit", {1}, false, false, 1, Outcome::Nothing},
        {"marked", {3}, false, false, 3, Outcome::Nothing},
        {"not armed", {}, true, false, 1, Outcome::Nothing},
        {"hammer busy", {4}, false, true, 1, Outcome::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        if (c.beforeArming) {
            at(9.0);
            ASSERT_FALSE(armed());
        } else {
            ASSERT_GT(untilArmed(), 0);
        }
        for (int mouse : c.prelude) {
            untilHammerIdle();
            tapMouse(mouse);
        }
        if (c.duringStrike) {
            frames(6);
            ASSERT_TRUE(hammerBusy());
        } else {
            untilHammerIdle();
        }
        const int32_t step = game->currentStep();
        const int32_t misses = game->getMissCount();
        const size_t sounds = playsSince(0).size();
        const float bar = game->getProgressBar()->getPercentage();
        tapMouse(c.mouse);
        switch (c.outcome) {
            case Outcome::Hit:
                EXPECT_EQ(game->currentStep(), step + 1);
                EXPECT_EQ(game->getMissCount(), misses);
                EXPECT_GT(game->getProgressBar()->getPercentage(), bar);
                EXPECT_TRUE(hammerBusy());
                break;
            case Outcome::Miss:
                EXPECT_EQ(game->currentStep(), step);
                EXPECT_EQ(game->getMissCount(), misses + 1);
                EXPECT_EQ(game->getOrderNumber(c.mouse), phase_9::kMissMark);
                EXPECT_TRUE(hammerBusy());
                break;
            case Outcome::Nothing:
                EXPECT_EQ(game->currentStep(), step);
                EXPECT_EQ(game->getMissCount(), misses);
                EXPECT_EQ(playsSince(0).size(), sounds);
                EXPECT_FLOAT_EQ(game->getProgressBar()->getPercentage(), bar);
                if (!c.duringStrike) {
                    EXPECT_FALSE(hammerBusy());
                }
                break;
        }
        game = nullptr;
        director()->replaceScene(eng::Scene::create());
        frames(2);
    }
}

// The hammer goes to the struck mouse in 0.1 s, swings and is home again after 1.4 s
// (mouse 1) or 1.2 s; the layer plays "hammer hit.mp3" twice, 0.5 s each, from 0.1 s.
TEST_F(HammerTapsTest, EachStrikeSwingsAtItsMouseWithTwoHammerHits) {
    struct Case {
        int mouse;
        std::function<void(phase_9*)> strike;
        float x, y;
        double length;
    };
    const Case cases[] = {
        {1, [](phase_9* g) { g->hammer_move_go(); }, 780, 610, 1.4},
        {2, [](phase_9* g) { g->hammer_move_go1(); }, 1024, 470, 1.2},
        {3, [](phase_9* g) { g->hammer_move_go2(); }, 440, 600, 1.2},
        {4, [](phase_9* g) { g->hammer_move_go3(); }, 580, 450, 1.2},
    };
    open();
    at(1.5);
    for (const Case& c : cases) {
        SCOPED_TRACE("mouse " + std::to_string(c.mouse));
        const double t = now();
        c.strike(game);
        eng::Sprite* hammer = game->getHammer();
        advance(0.1 + 2 * kFrame);
        EXPECT_EQ(hammer->getPosition(), eng::Vec2(c.x, c.y));
        float low = 0, high = 0;
        ASSERT_TRUE(stepUntil(
            [&] {
                low = std::min(low, hammer->getRotation());
                high = std::max(high, hammer->getRotation());
                return !hammerBusy();
            },
            2));
        EXPECT_NEAR(now() - t, c.length, 2.5 * kFrame);
        EXPECT_FLOAT_EQ(low, -40);
        EXPECT_FLOAT_EQ(high, 40);
        EXPECT_EQ(hammer->getPosition(), eng::Vec2(649, 236));
        EXPECT_FLOAT_EQ(hammer->getRotation(), 0);

        advance(0.5);
        std::vector<AudioEvent> hits;
        for (const AudioEvent& e : playsSince(t))
            if (e.file.rfind("groundhog ", 0) != 0) hits.push_back(e);
        ASSERT_EQ(hits.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(hits[i].file, "hammer hit.mp3");
            EXPECT_NEAR(hits[i].time - t, 0.1 + 0.5 * i, 1.5 * kFrame);
            EXPECT_NEAR(stopTimeOf(hits[i].id) - hits[i].time, 0.5, 1.5 * kFrame);
        }
    }
}

// The round as a child plays it: mouse 3 first is a miss, mouse 3 again does nothing, mouse
// 1 is a hit that makes mouse 3 missable again, then mice 2, 3 and 4 end the round.
TEST_F(HammerTapsTest, TheFirstRoundWithAMissAndFourHits) {
    writeMouse();
    open(true);
    ASSERT_GT(untilArmed(), 0);
    const unsigned opening = events(AudioEvent::Kind::PlayEffect).front().id;
    ASSERT_TRUE(audio()->isEffectPlaying(opening));

    // The miss: the opening voice cut, the sparkle's sound, a fail voice; the first life.
    const double tMiss = now();
    tapMouse(3);
    EXPECT_FALSE(audio()->isEffectPlaying(opening));
    EXPECT_EQ(stopAllsSince(tMiss).size(), 2u);
    auto plays = playsSince(tMiss);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].file, "particle.mp3");
    EXPECT_TRUE(plays[1].file == "try again .mp3" || plays[1].file == "no  that's wrong .mp3")
        << plays[1].file;
    EXPECT_FALSE(lifeShown(850));
    EXPECT_TRUE(lifeShown(900));
    eng::ParticleSystem* sparkle = game->getMissParticle();
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getParent(), game);
    EXPECT_EQ(sparkle->getPosition(), eng::Vec2(850, 702));
    EXPECT_EQ(sparkle->getLocalZOrder(), 20);
    untilHammerIdle();
    EXPECT_NEAR(now() - tMiss, 1.2, 2.5 * kFrame);
    EXPECT_TRUE(startsOf("Hammer_on_Head", tMiss).empty());

    tapMouse(3);
    EXPECT_FALSE(hammerBusy());
    EXPECT_EQ(game->getMissCount(), 1);

    // The hits: each with the hammer, a praise voice and a quarter of the bar; the struck
    // mouse takes the blow 1 s later and pops up again 1 s after that.
    std::vector<double> hitTimes;
    for (int mouse = 1; mouse <= 4; ++mouse) {
        SCOPED_TRACE("hit " + std::to_string(mouse));
        untilHammerIdle();
        hitTimes.push_back(now());
        tapMouse(mouse);
        EXPECT_FLOAT_EQ(game->getProgressBar()->getPercentage(), 25.0f * mouse);
        plays = playsSince(hitTimes.back());
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_TRUE(plays[0].file == "correct .mp3" || plays[0].file == "doing great .mp3")
            << plays[0].file;
        if (mouse == 1) {
            EXPECT_EQ(game->getOrderNumber(3), 3) << "the mark goes with the hit";
        }
    }
    EXPECT_EQ(game->getMissCount(), 1);
    EXPECT_EQ(game->currentStep(), 0);
    EXPECT_EQ(stopAllsSince(hitTimes[0]).size(), 1u)
        << "step 1 of the game's first round stops all";
    EXPECT_EQ(stopAllsSince(hitTimes[1]).size(), 0u);
    advance(2.1);
    for (int mouse = 1; mouse <= 4; ++mouse) {
        SCOPED_TRACE("mouse " + std::to_string(mouse));
        const auto blows = startsOf("Hammer_on_Head", hitTimes[mouse - 1]);
        ASSERT_FALSE(blows.empty());
        EXPECT_EQ(blows[0].mouse, mouse);
        EXPECT_NEAR(blows[0].time - hitTimes[mouse - 1], 1.0, 1.5 * kFrame);
        const auto pops = startsOf("Up_Down", blows[0].time + kFrame / 2);
        ASSERT_FALSE(pops.empty());
        EXPECT_EQ(pops[0].mouse, mouse);
        EXPECT_NEAR(pops[0].time - hitTimes[mouse - 1], 2.0, 2.5 * kFrame);
    }
    // The full bar empties 1.5 s after the fourth hit; the targets are disarmed at once.
    EXPECT_FALSE(armed());
    EXPECT_FLOAT_EQ(game->getProgressBar()->getPercentage(), 0);
    EXPECT_EQ(game->getProgressStep(), 1);
}

// One miss in each round of set 1: the lives go at x 850, 900, 950, and the popup opens 2 s
// after the third miss, disarming the targets; in those 2 s a later mouse only adds to the
// count, and the correct one still hits.
TEST_F(HammerTapsTest, ThreeMissesInASetOpenThePopupTwoSecondsLater) {
    for (bool thenHit : {false, true}) {
        SCOPED_TRACE(thenHit ? "a hit before the popup" : "a fourth miss before the popup");
        open();
        tapPlace(kOrders[0][0], 4);
        EXPECT_EQ(game->getMissCount(), 1);
        EXPECT_FALSE(lifeShown(850));
        playRound(kOrders[0][0]);
        tapPlace(kOrders[0][1], 3);
        EXPECT_EQ(game->getMissCount(), 2);
        EXPECT_FALSE(lifeShown(900));
        EXPECT_TRUE(lifeShown(950));
        playRound(kOrders[0][1]);

        const double tThird = tapPlace(kOrders[0][2], 4);
        EXPECT_EQ(game->getMissCount(), 3);
        EXPECT_FALSE(lifeShown(950));
        const double tNext = tapPlace(kOrders[0][2], thenHit ? 1 : 3);
        EXPECT_LT(tNext - tThird, 1.5);
        if (thenHit) {
            EXPECT_EQ(game->currentStep(), 2);
            EXPECT_EQ(game->getMissCount(), 3);
        } else {
            EXPECT_EQ(game->getMissCount(), 4);
        }
        EXPECT_TRUE(hammerBusy());

        ASSERT_TRUE(stepUntil([this] { return game->getPopupState() == phase_9::kPopupShown; }, 3));
        EXPECT_NEAR(now() - tThird, 2.0, 1.5 * kFrame);
        EXPECT_FALSE(armed());
        EXPECT_FALSE(game->getLevelButton()->isVisible());
        EXPECT_FLOAT_EQ(game->getLevelButton()->getScale(), 1.26f);
        EXPECT_FLOAT_EQ(game->getPopupPicture()->getScale(), 1.26f);
        EXPECT_FLOAT_EQ(game->getPopupBackground()->getScale(), 1);
        EXPECT_FLOAT_EQ(game->getReplayButton()->getScaleX(), 1.26f);
        EXPECT_FLOAT_EQ(game->getMenuButton()->getScaleY(), 1.26f);
        EXPECT_FLOAT_EQ(game->getFailLabel()->getScale(), 1);
        // The last tap's touchture shows the level button again 2 s after that tap.
        ASSERT_TRUE(stepUntil([this] { return game->getLevelButton()->isVisible(); }, 2));
        EXPECT_NEAR(now() - tNext, 2.0, 2.5 * kFrame);

        // Under the popup no mouse counts; its surfaces take the tap and do nothing.
        const size_t sounds = playsSince(0).size();
        untilHammerIdle();
        for (int mouse = 1; mouse <= 4; ++mouse) tapMouse(mouse);
        tapNode(game->getPopupPicture());
        tapAt(game, eng::Vec2(512, 160));  // the popup's background only
        EXPECT_FALSE(hammerBusy());
        EXPECT_EQ(playsSince(0).size(), sounds);
        EXPECT_EQ(game->getPopupState(), phase_9::kPopupShown);
        advance(3);
        EXPECT_EQ(director()->getNextScene(), nullptr);
        game = nullptr;
        director()->replaceScene(eng::Scene::create());
        frames(2);
    }
}

// Under the popup both the menu button and the level button's area lead out; the menu
// shows the interstitial at once and fades out in 0.1 s.
TEST_F(HammerTapsTest, ThePopupsMenuAndTheHiddenLevelButtonLeave) {
    for (bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "menu" : "level button");
        open();
        ASSERT_GT(untilArmed(), 0);
        for (int place : {4, 3, 2}) tapPlace(kOrders[0][0], place);
        ASSERT_TRUE(stepUntil([this] { return game->getPopupState() == phase_9::kPopupShown; }, 3));
        game->getLevelButton()->setVisible(false);  // as before its touchture
        clearCalls();
        const double tTap = now();
        if (menu) {
            tapNode(game->getMenuButton());
            EXPECT_EQ(callsOf("showInterstitialAd").size(), 1u);
            // After the level select's build (which stops them too): stop all, the click.
            const auto all = audio()->getEvents();
            ASSERT_GE(all.size(), 2u);
            EXPECT_EQ(all[all.size() - 2].kind, AudioEvent::Kind::StopAllEffects);
            EXPECT_EQ(all.back().kind, AudioEvent::Kind::PlayEffect);
            EXPECT_EQ(all.back().file, "tap button.mp3");
            EXPECT_EQ(game->getPopupState(), phase_9::kPopupHidden);
            EXPECT_FLOAT_EQ(game->getPopupPicture()->getScale(), 0);
            EXPECT_TRUE(game->getLevelButton()->isVisible());
        } else {
            tapNode(game->getLevelButton());
            EXPECT_EQ(playsSince(tTap).front().file, "other button.mp3");
        }
        ASSERT_TRUE(stepUntil(
            [this] { return dynamic_cast<eng::TransitionFade*>(running()) != nullptr; }, 1));
        EXPECT_NEAR(now() - tTap, menu ? 0.0 : 0.3, 2.5 * kFrame);
        EXPECT_DOUBLE_EQ(dynamic_cast<eng::TransitionFade*>(running())->getDuration(), 0.1);
        EXPECT_EQ(callsOf("showInterstitialAd").size(), 1u);
        game = nullptr;
        ASSERT_TRUE(settle());
        EXPECT_NE(screen<Level_screen>(), nullptr);
        expectOnlyRunningSceneAlive();
    }
}

// The fifth set won: 2 s after the last hit the win celebration and "levelNoSeq" 9, the
// level button hidden and, a frame later, shown again; it is then the only way out.
TEST_F(HammerTapsTest, TheWinCelebratesStoresAndLeavesByTheLevelButton) {
    open();
    const double last = playSets(5);
    EXPECT_EQ(game->getRoundCounter(5), phase_9::kSetFinished);
    frames(1);
    EXPECT_FALSE(armed());

    at(last - t0 + 1.9);
    EXPECT_TRUE(timesOf("PARTICLE.mp3", last).empty());
    EXPECT_TRUE(game->getLevelButton()->isVisible());
    // The celebration hides the button; the touchture armed by the last hit shows it again
    // in the same frame (the engine fires timers due together in the order armed).
    at(last - t0 + 2.1);
    const auto cheer = timesOf("PARTICLE.mp3", last);
    ASSERT_EQ(cheer.size(), 1u);
    EXPECT_NEAR(cheer[0] - last, 2.0, 1.5 * kFrame);
    EXPECT_TRUE(game->getLevelButton()->isVisible());
    eng::ParticleSystem* win = game->getWinParticle();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getPosition(), eng::Vec2(850, 800));
    EXPECT_EQ(win->getLocalZOrder(), 100);
    int phaseBursts = 0;
    for (eng::Node* child : game->getChildren())
        if (dynamic_cast<eng::ParticleSystem*>(child) && child->getLocalZOrder() == 9990) {
            ++phaseBursts;
            EXPECT_EQ(child->getPosition(), eng::Vec2(384, 1024));
        }
    EXPECT_EQ(phaseBursts, 1);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("levelNoSeq", 0), 9);

    // Nothing follows by itself, and no mouse counts any more.
    advance(10);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    const size_t sounds = playsSince(0).size();
    for (int mouse = 1; mouse <= 4; ++mouse) tapMouse(mouse);
    EXPECT_FALSE(hammerBusy());
    EXPECT_EQ(playsSince(0).size(), sounds);

    tapNode(game->getLevelButton());
    ASSERT_TRUE(
        stepUntil([this] { return dynamic_cast<eng::TransitionFade*>(running()) != nullptr; }, 1));
    game = nullptr;
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Level_screen>(), nullptr);
    expectOnlyRunningSceneAlive();
}

TEST_F(HammerTapsTest, TheWinRaisesTheStoredSequenceToNineOnly) {
    struct Case {
        int stored;  // -1: no value yet
        int after;
    };
    const Case cases[] = {{-1, 9}, {0, 9}, {8, 9}, {9, 9}, {12, 12}};
    open();
    eng::UserDefault* store = eng::UserDefault::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        store->deleteValueForKey("levelNoSeq");
        if (c.stored >= 0) store->setIntegerForKey("levelNoSeq", c.stored);
        game->complitionpatical();
        EXPECT_EQ(store->getIntegerForKey("levelNoSeq", -1), c.after);
        EXPECT_TRUE(store->flush());
    }
}

}  // namespace
