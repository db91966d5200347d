// Duck counting's stars and stored star score, the countdown and its hurry voices, the
// time-out by the count, nine ducks, the "level failed" popup and its replay, and the
// program-wide pointers into the scene.

#include <climits>
#include <string>
#include <vector>

#include "DucksTestKit.h"
#include "engine/core/TransitionFade.h"
#include "games/target/MiniGameShell.h"
#include "shell/Level_screen.h"
#include "toolkit/MotionEffects.h"

namespace {

using party::DucksFixture;

class DuckCountingScore : public DucksFixture {
protected:
    void SetUp() override {
        DucksFixture::SetUp();
        writeSkeletons();
        eng::UserDefault::getInstance()->setListener(
            [this](const eng::UserDefault::Change& c) { writes.push_back(c); });
    }
    void TearDown() override {
        eng::UserDefault::getInstance()->setListener(nullptr);
        DucksFixture::TearDown();
    }
    void play() {
        open();
        untilPlay();
        freezeDucks();
    }
    // The stored score as the file holds it, read anew.
    static int storedAfterReload() {
        eng::UserDefault::destroyInstance();
        return storedStars();
    }

    std::vector<eng::UserDefault::Change> writes;
};

// A star at 2, 5 and 9 ducks, each adding 1 to "StarScore1" (read again, written, flushed):
// the won star grows in, the grey one shrinks, a praise between stopping and restarting the
// hurry timer. Nine ducks: the third star, the stars gather into the big star, the clapping
// and the burst, the countdown and hurry voices stop, the picker leaves, no popup, and the
// level button pulses 0.5 s later.
TEST_F(DuckCountingScore, StarsAtTwoFiveAndNineAddToTheStoredScore) {
    eng::UserDefault::getInstance()->setIntegerForKey("StarScore1", 4);
    writes.clear();
    play();
    EXPECT_EQ(Counting_Star_Toys, 4);
    struct Stage {
        int ducks;
        int star;  // -1: none
        const char* praise;
    };
    const Stage stages[] = {
        {1, -1, nullptr}, {2, 0, "wow you gping good.mp3"},
        {4, -1, nullptr}, {5, 1, "welldone bravo.mp3"},
        {8, -1, nullptr}, {9, 2, "Rabbit_Clapping.mp3"},
    };
    int dropped = 0;
    double tNine = 0;
    for (const Stage& st : stages) {
        SCOPED_TRACE(std::to_string(st.ducks) + " ducks");
        fill(st.ducks - dropped - 1);
        catchDuck(1);
        const size_t before = writes.size();
        cornerTo(dropCorner());
        const double tDrop = since();
        if (st.ducks == 9) tNine = tDrop;
        dropped = st.ducks;
        EXPECT_EQ(s->getDuckCount(), st.ducks);
        if (st.star < 0) {
            EXPECT_EQ(writes.size(), before);
            upAt(s, pickerHome());
            advance(0.6);
            tapPicker();
            continue;
        }
        ASSERT_EQ(writes.size(), before + 1);
        EXPECT_EQ(writes.back().key, "StarScore1");
        EXPECT_EQ(writes.back().value, std::to_string(5 + st.star));
        EXPECT_TRUE(writes.back().written);
        EXPECT_EQ(Counting_Star_Toys, 5 + st.star);
        EXPECT_NEAR(lastPlayOf(st.praise), tOpen + tDrop, 1e-9);
        upAt(s, pickerHome());
        until(tDrop + 0.6);
        if (st.star < 2) {
            EXPECT_FLOAT_EQ(s->getStarOn(st.star)->getScaleX(), 1);
            EXPECT_FLOAT_EQ(s->getStarOff(st.star)->getScaleX(), 0);
            // The hurry timer restarted at the praise: its next draw 3 s later.
            EXPECT_TRUE(
                s->isScheduled(schedule_selector(Boat_collectView_inside::appreciation_random)));
            tapPicker();
        }
    }
    EXPECT_EQ(storedAfterReload(), 7);

    // Nine: the third star, the celebration, the end of the countdown.
    EXPECT_EQ(playsOf("particle 2.mp3"), 1u);
    EXPECT_TRUE(s->getPhaseParticle()->isActive());
    EXPECT_FLOAT_EQ(s->getStarOff(2)->getScaleX(), 0);
    EXPECT_FLOAT_EQ(s->getStarOn(2)->getScaleX(), 0);
    EXPECT_NE(s->getLevelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);
    until(tNine + 1.7);
    // Stars 1 and 2 landed on the big star (their flights end at 1.3 and 1.6 s) and went.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(s->getStarOn(i)->getPositionX(), 711, 1e-3);
        EXPECT_FLOAT_EQ(s->getStarOn(i)->getScaleX(), 0);
    }
    EXPECT_FLOAT_EQ(s->getBigStar()->getScaleX(), 1.3f);
    until(tNine + 2.7);
    EXPECT_FLOAT_EQ(s->getBigStar()->getScaleX(), 0);
    EXPECT_GT(s->getPicker()->getPositionX(), 768);
    const std::string shown = s->getTimerLabel()->getString();
    EXPECT_NE(shown, "0");
    until(34);
    EXPECT_EQ(s->getTimerLabel()->getString(), shown);
    EXPECT_FALSE(MiniGameShell::isFailPopupShown(s->getFailPopup()));
    EXPECT_EQ(RunningLevel, 8);
    for (const char* voice : {"be quick.mp3", "dont give up.mp3", "ho yap.mp3", "hurry up.mp3",
                              "ov no.mp3", "you did it.mp3"})
        EXPECT_EQ(playsSince(voice, tNine + 0.01), 0u) << voice;
    // Touch stays on: a drag does nothing, the level button leads out.
    EXPECT_TRUE(listenerOn());
    downAt(s, pickerHome());
    moveAt(s, eng::Vec2(300, 300));
    EXPECT_EQ(s->getDuckCount(), 9);
    upAt(s, eng::Vec2(300, 300));
}

// What is stored is read with a checked parse: a text that is not a number reads as 0 and
// is written back as a number; the score stops at the int range's end.
TEST_F(DuckCountingScore, TheStoredScoreIsReadCheckedAndNeverOverflows) {
    struct Case {
        const char* stored;
        int read, written;
    };
    const Case cases[] = {{"lots", 0, 1}, {"7", 7, 8}, {"2147483647", INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        eng::UserDefault::getInstance()->setStringForKey("StarScore1", c.stored);
        play();
        EXPECT_EQ(Counting_Star_Toys, c.read);
        fill(2);
        EXPECT_EQ(Counting_Star_Toys, c.written);
        EXPECT_EQ(storedAfterReload(), c.written);
    }
}

// The hurry voice by the draw modulo 10.
TEST_F(DuckCountingScore, TheHurryVoiceFollowsTheDraw) {
    const char* voices[10] = {
        "be quick.mp3",   "dont give up.mp3", "ho yap.mp3", "hurry up.mp3", "ov no.mp3",
        "you did it.mp3", "be quick.mp3",     nullptr,      nullptr,        nullptr};
    open();
    for (uint32_t draw = 0; draw < 10; ++draw) {
        SCOPED_TRACE(draw);
        const size_t before = plays().size();
        eng::Random::script({draw + 10});
        s->appreciation_random();
        if (voices[draw]) {
            ASSERT_EQ(plays().size(), before + 1);
            EXPECT_EQ(plays().back().file, voices[draw]);
        } else {
            EXPECT_EQ(plays().size(), before);
        }
    }
}

// The countdown ticks every 1 s from 3 s; the hurry timer starts at the first tick and
// draws every 3 s (first at 6 s); a praise restarts its period. At 0 ("0" at 32 s) the
// time-out: no more ticks or voices.
TEST_F(DuckCountingScore, TheCountdownAndItsHurryVoices) {
    // Every draw 0 (the bursts draw too): each hurry draw is "be quick.mp3".
    eng::Random::script(std::vector<uint32_t>(100000, 0));
    play();
    until(3 - 2 * frame());
    EXPECT_EQ(s->getTimerLabel()->getString(), "30");
    until(3);
    EXPECT_EQ(s->getTimerLabel()->getString(), "29");
    until(6 - 2 * frame());
    EXPECT_EQ(playsOf("be quick.mp3"), 0u);
    until(6);
    EXPECT_EQ(playsOf("be quick.mp3"), 1u);
    until(7);
    fill(1);
    catchDuck(1);
    const double tPraise = since();
    cornerTo(dropCorner());
    upAt(s, pickerHome());
    EXPECT_EQ(playsOf("be quick.mp3"), 1u);
    until(tPraise + 3 - 2 * frame());
    EXPECT_EQ(playsOf("be quick.mp3"), 1u);
    until(tPraise + 3);
    EXPECT_EQ(playsOf("be quick.mp3"), 2u);

    until(20);
    EXPECT_EQ(s->getTimerLabel()->getString(), "12");
    until(32 - 2 * frame());
    EXPECT_EQ(s->getTimerLabel()->getString(), "1");
    until(32);
    EXPECT_EQ(s->getTimerLabel()->getString(), "0");
    EXPECT_EQ(s->getSecondsLeft(), 0);
    const size_t hurried = playsOf("be quick.mp3");
    until(40);
    EXPECT_EQ(playsOf("be quick.mp3"), hurried);
    EXPECT_EQ(s->getTimerLabel()->getString(), "0");
    EXPECT_GT(eng::Random::scriptedLeft(), 0u);
}

// The time-out by the count on the board: touch off, every timer stopped, RunningLevel one
// more, the picker leaves in 2 s, the hint hand parked; with 2 ducks the stars gather with
// "you missed it.mp3", with 5 with "welldone bravo.mp3", otherwise nothing more. In every
// case the popup 2 s later, grown to full size in 0.5 s.
TEST_F(DuckCountingScore, TheTimeOutByTheCount) {
    struct Case {
        int ducks;
        const char* voice;
    };
    const Case cases[] = {{0, nullptr},
                          {1, nullptr},
                          {2, "you missed it.mp3"},
                          {3, nullptr},
                          {5, "welldone bravo.mp3"},
                          {8, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ducks) + " ducks");
        play();
        fill(c.ducks);
        // A loaded picker is carried off too.
        if (c.ducks == 8) catchDuck(6);
        until(31.5);
        EXPECT_TRUE(listenerOn());
        const size_t missed = playsOf("you missed it.mp3");
        const size_t bravo = playsOf("welldone bravo.mp3");
        until(32);
        EXPECT_EQ(s->getTimerLabel()->getString(), "0");
        EXPECT_FALSE(listenerOn());
        EXPECT_FALSE(s->isPickerHeldNow());
        EXPECT_EQ(RunningLevel, 9);
        EXPECT_EQ(s->getHintHand()->getPosition(), eng::Vec2(100000, 100000));
        EXPECT_FALSE(s->isScheduled(schedule_selector(Boat_collectView_inside::start_timer)));
        EXPECT_FALSE(
            s->isScheduled(schedule_selector(Boat_collectView_inside::Idle_Animation_duck)));
        EXPECT_TRUE(
            s->isScheduled(schedule_selector(Boat_collectView_inside::redirect_view_playArea)));
        EXPECT_EQ(playsOf("you missed it.mp3"), missed + (c.ducks == 2 ? 1 : 0));
        EXPECT_EQ(playsOf("welldone bravo.mp3"), bravo + (c.ducks == 5 ? 1 : 0));
        until(32.6);
        EXPECT_FLOAT_EQ(s->getBigStar()->getScaleX(), c.voice ? 1.3f : 0);

        until(34 - 2 * frame());
        EXPECT_FALSE(MiniGameShell::isFailPopupShown(s->getFailPopup()));
        EXPECT_GT(s->getPicker()->getPositionX(), 768);
        until(34);
        EXPECT_TRUE(MiniGameShell::isFailPopupShown(s->getFailPopup()));
        until(34.7);
        EXPECT_FLOAT_EQ(s->getFailPopup()->getScaleX(), 1);
        EXPECT_FLOAT_EQ(s->getBigStar()->getScaleX(), 0);
        // The scene ignores touches.
        tapAt(s, s->getLevelButton()->getPosition());
        EXPECT_FALSE(s->isLeaving());
        RunningLevel = 8;
    }
}

// The popup's shield takes a tap and does nothing; its levels button plays the click, shows
// the interstitial and fades to the level select in 0.1 s, where the pointers into the duck
// scene are gone.
TEST_F(DuckCountingScore, ThePopupLeadsToTheLevelSelect) {
    play();
    until(34.6);
    const size_t clicks = playsOf("other button.mp3");
    eng::Node* shield = popupItem(MiniGameShell::kBackgroundTag);
    ASSERT_NE(shield, nullptr);
    // On the shield, away from the picture's buttons.
    tap(viewPointOf(shield).x, viewPointOf(shield).y - 150);
    frames(2);
    EXPECT_EQ(playsOf("other button.mp3"), clicks);
    EXPECT_TRUE(callsOf("showInterstitialAd").empty());
    EXPECT_EQ(director()->getNextScene(), nullptr);

    tapNode(popupItem(MiniGameShell::kLevelsTag));
    EXPECT_EQ(playsOf("other button.mp3"), clicks + 1);
    EXPECT_EQ(callsOf("showInterstitialAd").size(), 1u);
    EXPECT_FLOAT_EQ(s->getFailPopup()->getScaleX(), 1);
    auto* fade = dynamic_cast<eng::TransitionFade*>(director()->getNextScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->getDuration(), 0.1);
    ASSERT_TRUE(stepUntil([this] { return screen<Level_screen>() != nullptr; }, 0.3));
    EXPECT_EQ(particle, nullptr);
    EXPECT_EQ(particle_tool, nullptr);
    expectOnlyRunningSceneAlive();
}

// Replay: the click, the popup shrinks, and a new duck scene comes through a 1.5 s fade;
// a second tap changes nothing. The new scene starts over (no ducks, 30 s, no star), keeps
// the stored score, and the program-wide pointers name its bursts.
TEST_F(DuckCountingScore, ReplayBuildsANewSceneThatKeepsTheStoredScore) {
    play();
    fill(2);
    EXPECT_EQ(storedStars(), 1);
    until(34.6);
    Boat_collectView_inside* old = s;
    eng::Node* replay = popupItem(MiniGameShell::kReplayTag);
    tapNode(replay);
    EXPECT_EQ(playsOf("other button.mp3"), 1u);
    tapNode(replay);
    EXPECT_EQ(playsOf("other button.mp3"), 1u);
    EXPECT_EQ(old->getFailPopup()->getPosition(), eng::Vec2(0, 0));
    const double tTap = now();
    ASSERT_GE(untilTransition<eng::TransitionFade>(0.2), 0);
    EXPECT_LE(now() - tTap, 3 * frame());
    auto* fade = dynamic_cast<eng::TransitionFade*>(running());
    EXPECT_DOUBLE_EQ(fade->getDuration(), 1.5);
    EXPECT_EQ(playsOf("lets play an interesting game.mp3"), 2u);
    EXPECT_NE(particle, old->getPhaseParticle());
    ASSERT_TRUE(settle(2.0));
    s = screen<Boat_collectView_inside>();
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s, old);
    EXPECT_EQ(particle, s->getPhaseParticle());
    EXPECT_EQ(particle_tool, s->getToolParticle());
    EXPECT_EQ(s->getDuckCount(), 0);
    EXPECT_EQ(s->getTimerLabel()->getString(), "30");
    EXPECT_FLOAT_EQ(s->getStarOn(0)->getScaleX(), 0);
    EXPECT_EQ(Counting_Star_Toys, 1);
    EXPECT_EQ(storedStars(), 1);
    expectOnlyRunningSceneAlive();
}

}  // namespace
