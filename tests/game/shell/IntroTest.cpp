/*
 * Drives IntroductionScreen through whole narrations on the test clock and checks what it plays,
 * shows and opens next. A table gives each of the twelve levels its voices, wait, page flags,
 * opening words and first scene, and one test walks through it. The others cover the panel's
 * layout, the OK tap, ignored taps and levels with no story. RunningLevel has to be set before the
 * scene is created, and the results are read from the recorded audio events, the lvl_next flags
 * and the running scene.
 */
#include <functional>
#include <string>
#include <vector>

#include "IntroFixture.h"
#include "engine/core/Sprite.h"
#include "engine/core/input/Touch.h"
#include "engine/render/Label.h"
#include "games/party/Boat_collectView_inside.h"
#include "games/party/phase_2.h"
#include "games/target/Phase10_ShootView.h"
#include "games/target/Phase2_Can_Shooting_InsideView.h"
#include "games/target/phase6_hitview.h"
#include "games/target/phase_9.h"
#include "levels/cotton_candy/Phase1_Part1.h"
#include "levels/donut/Phase2_Part1.h"
#include "levels/milkshake/Phase3_Part1.h"
#include "levels/popcorn_cupcake/CupCakeView.h"
#include "levels/popcorn_cupcake/PopCorn_View.h"
#include "levels/snow_cone/Phase4_Part1.h"
#include "shell/IntroductionScreen.h"
#include "shell/Level_screen.h"

namespace {

using sh3::IntroFixture;
using IntroTest = IntroFixture;

// One narration clip and the seconds after which it is expected to be stopped, which is also when
// the next clip starts.
struct Voice {
    const char* file;
    double length;
};

// Tells whether the scene's first child is a T. The null and empty tests come first because
// front() needs an element. It takes a scene, not the running one, so it also works on the
// incoming scene of a wipe.
template <class T>
bool screenIs(eng::Scene* scene) {
    return scene && !scene->getChildren().empty() &&
           dynamic_cast<T*>(scene->getChildren().front()) != nullptr;
}

// What one level must do. Where there are voices, wait is the sum of their lengths: level 2 has
// 8.43 + 10.99 + 13.34 = 32.76. Levels 11 and 12 have no voices but still wait 27.95 s.
struct LevelCase {
    int level;
    std::vector<Voice> voices;
    double wait;
    // Expected values of lvl_next[1] and lvl_next[2] after moving on. They follow the level
    // select's pages: both false for levels 1 to 4, the first true for 5 to 8, the second true for
    // 9 to 12.
    bool element1, element2;
    const char* textStart;
    // Filled with a screenIs instance, so that cases with different scene classes fit in one
    // table.
    std::function<bool(eng::Scene*)> isFirstScene;
};

const std::vector<LevelCase>& levelCases() {
    // Built once, on the first call, and then shared by reference.
    static const std::vector<LevelCase> cases = {
        {1, {{"DONUT MAKING_intro_1.mp3", 9.97}, {"DONUT MAKING_intro_2.mp3", 18.04}}, 28.01,
         false, false, "She decided to make donuts", screenIs<Phase2_Part1>},
        {2,
         {{"Snow Cone Making_intro_1.mp3", 8.43},
          {"Snow Cone Making_intro_2.mp3", 10.99},
          {"Snow Cone Making_intro_3.mp3", 13.34}},
         32.76, false, false, "Another item which is there", screenIs<Phase4_Part1>},
        {3, {{"COTTON CANDY_intro_1.mp3", 10.23}, {"COTTON CANDY_intro_2.mp3", 8.53}}, 18.76,
         false, false, "She is throwing a party", screenIs<Phase1_Part1>},
        {4,
         {{"ICE COLD Milk-shakes_intro_1.mp3", 9.5}, {"ICE COLD Milk-shakes_intro_2.mp3", 13.78}},
         23.28, false, false, "The next item on her party's menu", screenIs<Phase3_Part1>},
        {5, {{"POPCORN_intro_1.mp3", 8.67}, {"POPCORN_intro_2.mp3", 9.42}}, 18.09, true, false,
         "There is a crazy carnival party", screenIs<PopCorn_View>},
        {6, {{"CUPCAKES_intro_1.mp3", 9.24}, {"CUPCAKES_intro_2.mp3", 18.71}}, 27.95, true, false,
         "Girl needs some help", screenIs<CupCakeView>},
        {7, {{"BALLOON VIEW_1.mp3", 10.99}, {"BALLOON VIEW_2.mp3", 10.26}}, 21.25, true, false,
         "There is a party in her house", screenIs<phase_2>},
        {8, {{"COUNT THE DUCKS_1.mp3", 11.09}}, 11.09, true, false,
         "There is another fun game of counting", screenIs<Boat_collectView_inside>},
        {9, {{"HIT THE TARGET_1.mp3", 9.89}}, 9.89, false, true, "Let's play the target game",
         screenIs<Phase2_Can_Shooting_InsideView>},
        {10, {{"Archery_1.mp3", 14.46}}, 14.46, false, true, "Let's check your skills",
         screenIs<phase6_hitview>},
        {11, {}, 27.95, false, true, "Let's test your targeting skills",
         screenIs<Phase10_ShootView>},
        {12, {}, 27.95, false, true, "Let's play another fun game", screenIs<phase_9>},
    };
    return cases;
}

// Each level: its voices one after another from 1.0 s, each cut at its length; one OK
// pulse after the wait; then, 0.9 s on, the page flags and the iris wipe into the level's
// first scene.
TEST_F(IntroTest, EachLevelNarratesWaitsAndMovesOnIntoItsFirstScene) {
    // Two and a half frames at 60 per second, about 0.042 s, because events can only be seen on
    // frame boundaries. Times that add up several steps get twice this.
    const double tol = 2.5 * (1.0 / 60.0);
    for (const LevelCase& c : levelCases()) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        lvl_next[1] = !c.element1;  // moving on must write both flags
        lvl_next[2] = !c.element2;
        RunningLevel = c.level;
        // Events of the previous level would otherwise be counted among this level's plays.
        audio()->clearEvents();
        const double t0 = now();
        runScene(IntroductionScreen::createScene());
        IntroductionScreen* intro = screen<IntroductionScreen>();
        ASSERT_NE(intro, nullptr);

        // The OK button is created together with the panel, so its first appearance marks the
        // moment the story starts.
        ASSERT_TRUE(stepUntil([&] { return intro->getOkButton() != nullptr; }, 2.0));
        EXPECT_NEAR(now() - t0, 1.0, tol);
        // rfind with position 0 can only match at the start, so this is a prefix test.
        EXPECT_EQ(intro->getStoryText().rfind(c.textStart, 0), 0u);
        EXPECT_EQ(intro->getStoryLabel()->getString(), intro->getStoryText());
        EXPECT_FLOAT_EQ(intro->getWait(), float(c.wait));

        // Until the wipe: the voices, and the OK button still at rest before the wait ends.
        eng::Sprite* ok = intro->getOkButton();
        // Stays at -1 until the button is first seen larger than its rest size. If no pulse comes,
        // the time check below fails.
        double pulseSeen = -1;
        // For level 1 this is 1.0 + 28.01 + 0.9 = 29.91 s after entry.
        const double tWipe = t0 + 1.0 + c.wait + 0.9;
        // Steps frame by frame so that the pulse's start is caught to the frame. The extra second
        // ends the loop when no wipe comes, and the assertion after it reports that.
        while (!runningIs<RoundFadeTransition>() && now() < tWipe + 1.0) {
            if (pulseSeen < 0 && ok->getScale() > 1.0f) pulseSeen = now();
            frames(1);
        }
        ASSERT_TRUE(runningIs<RoundFadeTransition>());
        EXPECT_NEAR(now() - t0, 1.0 + c.wait + 0.9, 2 * tol);
        EXPECT_NEAR(pulseSeen - t0, 1.0 + c.wait, 2 * tol);

        // The narration's plays only: the level's first scene, made for the wipe, may open
        // with a voice of its own.
        std::vector<eng::AudioEvent> p;
        for (const eng::AudioEvent& e : plays())
            if (e.time < tWipe - 0.5) p.push_back(e);
        // Must stop the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(p.size(), c.voices.size());
        // Running start time: each voice is due when the one before it is cut. For level 1 the
        // starts are 1.0 and 10.97 s after entry.
        double start = t0 + 1.0;
        for (size_t i = 0; i < p.size(); ++i) {
            SCOPED_TRACE(c.voices[i].file);
            EXPECT_EQ(p[i].file, c.voices[i].file);
            EXPECT_NEAR(p[i].time, start, tol);
            // Measures the cut itself: the time from a play to the stop of the same effect id.
            EXPECT_NEAR(stopTimeOf(p[i].id) - p[i].time, c.voices[i].length, tol);
            start += c.voices[i].length;
        }
        EXPECT_EQ(lvl_next[1], c.element1);
        EXPECT_EQ(lvl_next[2], c.element2);
        // Not null here, because no frame has run since the running scene was asserted to be this
        // transition.
        auto* wipe = dynamic_cast<RoundFadeTransition*>(running());
        EXPECT_DOUBLE_EQ(wipe->getDuration(), 1.0);
        // Checked twice: first on the scene the wipe brings in, then on the running scene once the
        // wipe is over.
        EXPECT_TRUE(c.isFirstScene(wipe->getInScene()));

        ASSERT_TRUE(settle());
        EXPECT_TRUE(c.isFirstScene(running()));
    }
}

TEST_F(IntroTest, BuildsThePanelTextAndOkButtonOneSecondAfterEntry) {
    RunningLevel = 4;
    runScene(IntroductionScreen::createScene());
    IntroductionScreen* intro = screen<IntroductionScreen>();
    ASSERT_NE(intro, nullptr);
    EXPECT_FLOAT_EQ(intro->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(intro->getBackground()->getScaleY(), 1.26f);
    EXPECT_EQ(intro->getBackground()->getPosition(), eng::Vec2(384, 512));
    // Together with the 0.2 s step below this brackets the 1 s delay: nothing is built at 0.9 s,
    // everything is there at 1.1 s.
    advance(0.9);
    EXPECT_EQ(intro->getPanel(), nullptr);
    EXPECT_EQ(intro->getStoryLabel(), nullptr);
    advance(0.2);

    ASSERT_NE(intro->getPanel(), nullptr);
    EXPECT_EQ(intro->getPanel()->getPosition(), eng::Vec2(397, 558));
    EXPECT_EQ(intro->getOkButton()->getPosition(), eng::Vec2(384, 284));
    // The z order is compared with the screen's own constant, while the positions around it are
    // plain layer coordinates.
    EXPECT_EQ(intro->getOkButton()->getLocalZOrder(), IntroductionScreen::kOkButtonZ);
    eng::Label* label = intro->getStoryLabel();
    EXPECT_EQ(label->getPosition(), eng::Vec2(406, 572));
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "Cleopatr_0.ttf");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 40);
    EXPECT_EQ(label->getDimensions(), eng::Size(550, 400));
    EXPECT_EQ(label->getOverflow(), eng::Label::Overflow::SHRINK);
    EXPECT_EQ(label->getTextColor(), eng::Color4B(35, 6, 117, 255));

    // Exactly one screen report is expected for the entry, with its arguments as a JSON array in a
    // string.
    const auto sent = callsOf("sendScreen");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args, "[\"OrchardLanternGala : IntroductionScreen\"]");
    EXPECT_EQ(callsOf("mainScreenFalse").size(), 1u);
    EXPECT_TRUE(callsOf("mainScreenTrue").empty());
}

TEST_F(IntroTest, TapOnOkDuringTheSecondVoiceCutsItClicksAndOpensTheDonutScene) {
    // Level 1 expects this flag to be false, so starting from true shows that the tap path writes
    // it too.
    lvl_next[1] = true;
    RunningLevel = 1;
    runScene(IntroductionScreen::createScene());
    IntroductionScreen* intro = screen<IntroductionScreen>();
    // The second voice starts at 1.0 + 9.97 = 10.97 s and lasts 18.04 s, so at 12.97 s it is 2 s
    // in and far from its own end.
    advance(1.0 + 9.97 + 2.0);
    ASSERT_EQ(plays().size(), 2u);
    const unsigned second = plays()[1].id;
    ASSERT_TRUE(audio()->isEffectPlaying(second));

    const double tTap = now();
    tapNode(intro->getOkButton());
    // Read without running a frame after the tap: the cut, the click and the disabled listeners
    // must all happen inside the touch handling.
    EXPECT_FALSE(audio()->isEffectPlaying(second));
    ASSERT_EQ(plays().size(), 3u);
    EXPECT_EQ(plays()[2].file, "other button.mp3");
    // With both listeners off, neither a second tap nor the back key can start another exit during
    // the 0.3 s before the wipe.
    EXPECT_FALSE(intro->getTouchListener()->isEnabled());
    EXPECT_FALSE(intro->getKeyListener()->isEnabled());

    // The button's press, then the wipe 0.3 s after the tap.
    advance(0.1);
    EXPECT_LT(intro->getOkButton()->getScale(), 1.0f);
    const double tWipe = untilTransition<RoundFadeTransition>(1.0);
    // tTap was taken before the 0.1 s step above, so the 0.3 s covers that step as well.
    EXPECT_NEAR(tWipe - tTap, 0.3, 2.5 / 60.0);
    EXPECT_FALSE(lvl_next[1]);
    EXPECT_FALSE(lvl_next[2]);
    EXPECT_EQ(plays().size(), 3u);  // the rest of the narration never starts

    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Phase2_Part1>(), nullptr);
    expectOnlyRunningSceneAlive();
}

TEST_F(IntroTest, TouchBeganDeclinesTheTapOnOkAndClaimsAnyOther) {
    RunningLevel = 9;
    runScene(IntroductionScreen::createScene());
    IntroductionScreen* intro = screen<IntroductionScreen>();
    advance(1.1);
    // Makes a touch from a view point, giving it both the converted GL point and the view point,
    // so the handler can be called directly and its return value read.
    auto touchAt = [&](const eng::Vec2& view) {
        return eng::Touch::create(0, director()->convertToGL(view), view);
    };
    // The return value is the claim on the touch: true for a tap elsewhere, false for a tap on OK,
    // although that tap has already been acted on, as the click sound shows.
    EXPECT_TRUE(intro->onTouchesBegan(touchAt(eng::Vec2(20, 20)), nullptr));
    EXPECT_EQ(plays().size(), 1u);  // the narration only
    EXPECT_FALSE(intro->onTouchesBegan(touchAt(viewPointOf(intro->getOkButton())), nullptr));
    EXPECT_EQ(playedFiles().back(), "other button.mp3");
}

TEST_F(IntroTest, TapsBeforeThePanelOutsideOkAndAfterMovingOnAreIgnored) {
    RunningLevel = 3;
    runScene(IntroductionScreen::createScene());
    IntroductionScreen* intro = screen<IntroductionScreen>();
    // Where OK will be, before it exists; then beside it.
    const eng::Vec2 okView =
        director()->convertToUI(intro->convertToWorldSpace(eng::Vec2(384, 284)));
    advance(0.5);
    // At 0.5 s there is no button to hit. The handler must cope with that and must not remember
    // the tap for later.
    tap(okView.x, okView.y);
    advance(0.6);
    ASSERT_NE(intro->getOkButton(), nullptr);
    tap(okView.x, okView.y - 200);
    advance(1.0);
    // At about 2.1 s only the first voice has begun, as the second is due at 11.23 s. A click in
    // the list would mean that one of the taps was taken.
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"COTTON CANDY_intro_1.mp3"});
    EXPECT_EQ(director()->getNextScene(), nullptr);
    EXPECT_TRUE(screen<IntroductionScreen>() == intro);

    // Two taps and the back key in a row without a pause: only the first may act, so a single
    // click is expected below.
    tap(okView.x, okView.y);
    tap(okView.x, okView.y);
    backKey();
    advance(0.5);
    EXPECT_EQ(effectsOf("other button.mp3").size(), 1u);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Phase1_Part1>(), nullptr);
}

// A level with no story goes back to the level select through a 0.1 s fade once the level
// is read, and never shows an OK button to tap.
TEST_F(IntroTest, UnknownLevelLogsAndFadesBackToTheLevelSelect) {
    // The values just below and just above the valid range 1 to 12, and a negative one.
    for (int level : {0, 13, -1}) {
        SCOPED_TRACE("level " + std::to_string(level));
        RunningLevel = level;
        // Starts from true so that the check at the end can show that this way out leaves the page
        // flag alone, unlike moving on into a level.
        lvl_next[1] = true;
        clearLog();
        audio()->clearEvents();
        runScene(IntroductionScreen::createScene());
        IntroductionScreen* intro = screen<IntroductionScreen>();
        ASSERT_NE(intro, nullptr);
        const eng::Vec2 okView =
            director()->convertToUI(intro->convertToWorldSpace(eng::Vec2(384, 284)));
        advance(0.5);
        tap(okView.x, okView.y);

        const double tFade = untilTransition<eng::TransitionFade>(1.0);
        // Has to pass before the cast below is dereferenced, since only a found fade makes the
        // running scene a TransitionFade.
        ASSERT_GT(tFade, 0);
        EXPECT_EQ(intro->getOkButton(), nullptr);
        EXPECT_DOUBLE_EQ(dynamic_cast<eng::TransitionFade*>(running())->getDuration(), 0.1);
        EXPECT_EQ(logCount("no story for level " + std::to_string(level)), 1u);
        ASSERT_TRUE(settle());
        EXPECT_NE(screen<Level_screen>(), nullptr);
        EXPECT_TRUE(lvl_next[1]);
        // The early tap on the place of the missing button must not have clicked.
        for (const eng::AudioEvent& e : plays()) EXPECT_NE(e.file, "other button.mp3");
    }
}

}  // namespace
