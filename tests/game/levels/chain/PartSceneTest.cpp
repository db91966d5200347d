/*
 * Drives a part scene through a minimal subclass and checks what the player would meet: build
 * order, the next button, touch locks, praise voices and teardown. Each test edits the static row
 * first and then calls open(), because the probe's constructor hands that row to PartScene. From
 * there the tests move the clock with advance() or frames(), send taps, and read the results from
 * recorded audio events, recorded calls and the running scene. The row and the order log are
 * static, so SetUp must reset them before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/Device.h"
#include "engine/core/input/EventListenerKeyboard.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "levels/chain/PartScene.h"
#include "tests/game/shell/BaseScreenTestKit.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"

using eng::AudioEvent;

namespace {

// The scene that a step leads to.
class NextStep : public BaseScreen {
public:
    BASESCREEN_FACTORY(NextStep)
};

// A step with a background and one tool, recording the order of the hooks.
class StepProbe : public PartScene {
public:
    BASESCREEN_FACTORY(StepProbe)
    static inline Values row;
    // Static because the hooks write to it while the scene is being built, before a test has a
    // pointer to the probe. A test that opens several scenes must clear it between them.
    static inline std::vector<std::string> order;

    void Create_PlayArea() override {
        order.push_back("play area");
        tool = eng::Sprite::create("tool.png");
        tool->setPosition(300, 300);
        addChild(tool, 5);
    }
    // Counts frames, which lets a test tell whether updates are scheduled at all and from which
    // moment.
    void update(float) override { ++updates; }
    // Counts first and then forwards, so the base still handles the touch. The counter also shows
    // when the base class itself routes another event here.
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override {
        ++ended;
        PartScene::onTouchesEnded(touch, event);
    }
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override {
        ++began;
        return PartScene::onTouchesBegan(touch, event);
    }

    // Stays null until Create_PlayArea runs, which a playAreaDelay in the row postpones; touch it
    // only after that.
    eng::Sprite* tool = nullptr;
    int updates = 0;
    int began = 0;
    int ended = 0;

protected:
    StepProbe() : PartScene(row) {}
    // Returns the sprite after adding it at the centre of a 768 x 1024 picture, z order -1, which
    // puts it behind the tool at 5.
    eng::Sprite* createBackground() override {
        order.push_back("background");
        eng::Sprite* bg = eng::Sprite::create("step_bg.png");
        bg->setPosition(384, 512);
        addChild(bg, -1);
        return bg;
    }
    eng::Scene* nextPartScene() override { return NextStep::createScene(); }
};

class PartSceneTest : public sh2::ScreenFixture {
protected:
    // The base fixture comes first, then the pictures that the probe loads. Assigning a fresh
    // Values drops whatever the previous test changed in the row; without it the results would
    // depend on test order.
    void SetUp() override {
        ScreenFixture::SetUp();
        picture("next.png", 100, 100);
        picture("tool.png", 100, 100);
        picture("step_bg.png", 768, 1024);
        StepProbe::order.clear();
        StepProbe::row = PartScene::Values();
        StepProbe::row.className = "StepProbe";
        StepProbe::row.openingVoice = "opening.mp3";
    }
    // Set the row before calling this: later edits come after the constructor has received it.
    // Calling it again runs a new probe scene, so pointers from an earlier call should no longer
    // be used.
    StepProbe* open() {
        runScene(StepProbe::createScene());
        return screen<StepProbe>();
    }
    // The next button at 255 and idle, as after the step's fade.
    void offerNext(StepProbe* s) {
        // The 0.3 s wait outlasts the 0.2 s fade, which matters because a tap below opacity 255 is
        // ignored. A failed ASSERT here leaves this helper but not the test that called it.
        s->showNextButton(0.2);
        advance(0.3);
        ASSERT_EQ(s->getNextButton()->getOpacity(), 255);
    }
};

TEST_F(PartSceneTest, TheBuildFollowsTheSkeletonsOrder) {
    StepProbe* s = open();
    ASSERT_NE(s, nullptr);
    const auto screens = callsOf("sendScreen");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].args, "[\"NibbleMidwayFeast : StepProbe\"]");
    EXPECT_EQ(callsOf("mainScreenFalse").size(), 1u);
    // The background hook has to run before the play area; the log compares both content and
    // sequence.
    EXPECT_EQ(StepProbe::order, (std::vector<std::string>{"background", "play area"}));

    ASSERT_NE(s->getCelebration(), nullptr);
    EXPECT_EQ(s->getCelebration()->getLocalZOrder(), 100);
    ASSERT_NE(s->getHint(), nullptr);
    ASSERT_NE(s->getHintUpper(), nullptr);
    EXPECT_EQ(s->getHint()->getLocalZOrder(), 10);
    EXPECT_EQ(s->getHintUpper()->getLocalZOrder(), 40);
    EXPECT_EQ(s->getLevelButton()->getLocalZOrder(), 100);
    // 950 + 2.6 * 44 gives 1064.4, which is above the 1024 height of the background picture.
    EXPECT_FLOAT_EQ(s->getLevelButton()->getPositionY(), 950 + 2.6f * 44);

    eng::Sprite* next = s->getNextButton();
    EXPECT_FLOAT_EQ(next->getPositionX(), 768 - 68);
    EXPECT_FLOAT_EQ(next->getPositionY(), 512);
    EXPECT_EQ(next->getLocalZOrder(), 100);
    EXPECT_EQ(next->getOpacity(), 0);
    EXPECT_NE(next->getActionByTag(kScaleInOutEffectTag), nullptr) << "pulses while hidden";

    // The layer is squeezed to 0.8 and the background stretched by 1.25. As 0.8 * 1.25 = 1, the
    // background keeps its full height while the rest of the layer shrinks.
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(s->getBackground()->getScaleY(), 1.25f);
    EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
    EXPECT_FALSE(s->getKeyListener()->isEnabled());
    EXPECT_EQ(s->updates, 0) << "no update unless the row asks";

    // The two waits bracket the one-second mark: nothing has played at 0.95 s, and by 1.05 s the
    // voice has played once and the key listener is on.
    advance(0.95);
    EXPECT_TRUE(effectsOf("opening.mp3").empty());
    advance(0.1);
    EXPECT_EQ(effectsOf("opening.mp3").size(), 1u);
    EXPECT_TRUE(s->getKeyListener()->isEnabled());
}

TEST_F(PartSceneTest, TheRowDecidesTheNextButtonsStartAndTheDelayedPlayArea) {
    struct Case {
        PartScene::NextButton next;
        int opacity, tag;
    };
    const Case cases[] = {
        {PartScene::NextButton::Hidden, 0, eng::Node::INVALID_TAG},
        {PartScene::NextButton::HiddenTagged, 0, 1},
        {PartScene::NextButton::ShownTagged, 255, 1},
    };
    for (const Case& c : cases) {
        StepProbe::row.nextAtStart = c.next;
        StepProbe::row.playAreaDelay = 1.0;
        StepProbe::row.updateAtInit = true;
        // Each case opens its own scene, so the log must be emptied or the second case would still
        // hold the first one's entries.
        StepProbe::order.clear();
        StepProbe* s = open();
        EXPECT_EQ(s->getNextButton()->getOpacity(), c.opacity);
        EXPECT_EQ(s->getNextButton()->getTag(), c.tag);
        EXPECT_EQ(StepProbe::order, (std::vector<std::string>{"background"}));
        advance(1.05);
        EXPECT_EQ(StepProbe::order, (std::vector<std::string>{"background", "play area"}));
        // The 1.05 s wait may already include some updates after the play area appeared, so the
        // check measures the difference over exactly three frames instead of the total.
        const int before = s->updates;
        frames(3);
        EXPECT_EQ(s->updates - before, 3) << "the update starts with the play area";
    }
}

// A chain whose steps bring their own overlays and keep their sounds at the next tap.
TEST_F(PartSceneTest, ARowCanLeaveOutTheOverlaysThePulseTheFitAndTheStopsAtTheNextTap) {
    StepProbe::row.overlays = false;
    StepProbe::row.keyBack = PartScene::KeyBack::EnabledKeyBack;
    StepProbe::row.nextButtonInset = 60;
    StepProbe::row.nextButtonPulse = false;
    StepProbe::row.nextTapStopsAll = false;
    StepProbe::row.tallScreenFit = false;
    StepProbe* s = open();
    EXPECT_EQ(s->getCelebration(), nullptr);
    EXPECT_EQ(s->getHint(), nullptr);
    EXPECT_EQ(s->getHintUpper(), nullptr);
    EXPECT_FLOAT_EQ(s->getNextButton()->getPositionX(), 768 - 60);
    EXPECT_EQ(s->getNextButton()->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(s->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(s->getBackground()->getScaleY(), 1.0f);
    EXPECT_EQ(s->getKeyListener(), nullptr);
    advance(3.05);
    ASSERT_NE(s->getKeyListener(), nullptr) << "EnabledKeyBack adds it after 3 s";
    EXPECT_TRUE(s->getKeyListener()->isEnabled());

    offerNext(s);
    // Drops the events recorded so far, so the checks below see just what the tap causes.
    audio()->clearEvents();
    bool timerFired = false;
    // Scheduled on the step itself and due 0.1 s after the tap, before the scene changes. It would
    // never fire if the tap had unscheduled the layer's timers.
    s->scheduleOnce([&timerFired](float) { timerFired = true; }, 0.1, "probe");
    tapNode(s->getNextButton());
    EXPECT_TRUE(events(AudioEvent::Kind::StopAllEffects).empty());
    EXPECT_EQ(effectsOf("other button.mp3").size(), 1u);
    advance(0.2);
    EXPECT_TRUE(timerFired) << "the layer's timers go on";
    // Brings the time since the tap to 0.7 s, enough for the change of scene to have begun.
    advance(0.5);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<NextStep>(), nullptr);
}

TEST_F(PartSceneTest, TheNextButtonTakesATapOnlyAtFullOpacity) {
    // Covers both ends of the refused range; 254 shows that the test is for exactly 255 and not
    // for nearly opaque.
    for (int opacity : {0, 1, 200, 254}) {
        SCOPED_TRACE(opacity);
        StepProbe* s = open();
        s->getNextButton()->setOpacity(static_cast<uint8_t>(opacity));
        tapNode(s->getNextButton());
        EXPECT_TRUE(s->getTouchListener()->isEnabled()) << "no lock: the tap fell through";
        EXPECT_TRUE(effectsOf("other button.mp3").empty());
    }
    StepProbe* s = open();
    offerNext(s);
    // Opacity is still 255 here, so visibility alone must make the button refuse the tap.
    s->getNextButton()->setVisible(false);
    tapNode(s->getNextButton());
    EXPECT_TRUE(effectsOf("other button.mp3").empty()) << "an invisible button takes nothing";
}

TEST_F(PartSceneTest, ANextTapStopsEverythingSquashesAndFadesToTheNextPart) {
    StepProbe::row.fadeToNext = 0.8;
    StepProbe* s = open();
    offerNext(s);
    // A looping effect would go on by itself, so the step has a sound running when the tap asks
    // for the stop.
    audio()->playEffect("step loop.mp3", true);
    audio()->clearEvents();
    const double t0 = now();
    tapNode(s->getNextButton());
    tapNode(s->getNextButton());
    EXPECT_EQ(events(AudioEvent::Kind::StopAllEffects).size(), 1u);
    EXPECT_EQ(effectsOf("other button.mp3").size(), 1u) << "the second tap meets the 10 s lock";
    EXPECT_FALSE(s->getTouchListener()->isEnabled());
    EXPECT_EQ(s->getNextButton()->getActionByTag(kScaleInOutEffectTag), nullptr);

    advance(0.3);
    EXPECT_NEAR(s->getNextButton()->getScale(), 0.95f, 0.01f);
    eng::TransitionFade* fade = nullptr;
    // Polls one frame at a time to catch the moment the fade becomes the running scene, which the
    // timing check below needs. The limit of 40 frames keeps a missing transition from hanging the
    // test.
    for (int i = 0; i < 40 && !fade; ++i) {
        frames(1);
        fade = dynamic_cast<eng::TransitionFade*>(running());
    }
    ASSERT_NE(fade, nullptr);
    EXPECT_NEAR(now() - t0, 0.6, 3 * frame());
    EXPECT_DOUBLE_EQ(fade->getDuration(), 0.8);
    EXPECT_EQ(events(AudioEvent::Kind::StopAllEffects).size(), 2u) << "UINevigate stops them too";
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<NextStep>(), nullptr);
}

TEST_F(PartSceneTest, UINevigateWithoutAPreviousPartOnlyLocks) {
    StepProbe* s = open();
    // The probe overrides nextPartScene alone, so this call finds no scene to go to: the step
    // stays in place and just the touch lock is seen.
    s->UINevigate(3);
    frames(2);
    EXPECT_EQ(screen<StepProbe>(), s);
    EXPECT_FALSE(s->getTouchListener()->isEnabled());
    advance(2.05);
    EXPECT_TRUE(s->getTouchListener()->isEnabled()) << "the lock is the row's 2 s";
}

TEST_F(PartSceneTest, TheDispatcherFamilyLocksTheWholeDispatcher) {
    StepProbe::row.lock = BaseScreen::TouchLock::Dispatcher;
    StepProbe::row.navigateLock = 0;
    StepProbe* s = open();
    s->UINevigate(3);
    EXPECT_FALSE(dispatcherOn());
    // The lock sits on the dispatcher, so the scene's own listener stays enabled even though
    // touches are blocked.
    EXPECT_TRUE(s->getTouchListener()->isEnabled());
    frames(2);
    EXPECT_TRUE(dispatcherOn()) << "a lock of 0 opens on the next frame";
}

TEST_F(PartSceneTest, ACancelledTouchEndsLikeALift) {
    StepProbe* s = open();
    touchNode(s->tool);
    // The cancel comes at a different point from the touch, and the probe's onTouchesEnded must
    // still be called exactly once.
    touchCancel(0, 10, 10);
    EXPECT_EQ(s->ended, 1);
}

TEST_F(PartSceneTest, PraiseIsSilentOnEvenDrawsAndWithinFiveSeconds) {
    StepProbe::row.openingVoice = "";
    StepProbe* s = open();
    // Replays the seeded source to know each call's draws.
    std::vector<std::string> expected;
    // The model must draw in the same sequence as the scene: one draw per call, and a second to
    // pick the voice only when that call will play. One draw too many or too few would shift every
    // later result.
    eng::Random::seed(99);
    double busyUntil = -1;
    const char* names[] = {"Nice.mp3",      "Good job.mp3", "good.mp3",      "Great.mp3",
                           "Great work.mp3", "Fantastic job.mp3", "Welldone.mp3", "Wonderful.mp3",
                           "wow.mp3"};
    std::vector<double> times;
    // With a busy span of 5 s, a praise at 0 silences the calls at 1.3, 2.6 and 3.9, while the one
    // at 5.2 may play again.
    for (int i = 0; i < 30; ++i) times.push_back(i * 1.3);  // never 5 s apart exactly
    for (double t : times) {
        if (eng::rand() % 2 == 0) continue;
        if (t < busyUntil) continue;
        busyUntil = t + PartScene::kPraiseBusy;
        expected.push_back(names[eng::arc4random() % 9]);
    }
    // Guards against a hollow pass in which both lists are empty or nearly so.
    ASSERT_GE(expected.size(), 3u);

    // The same seed again, so the scene's calls receive the draws that the model has just used up.
    eng::Random::seed(99);
    audio()->clearEvents();
    const double t0 = now();
    for (double t : times) {
        // Waits for the difference to the absolute target, so small overshoots of earlier waits
        // don't add up over 30 calls.
        advance(t - (now() - t0));
        s->Appreciation_Vocal();
    }
    std::vector<std::string> played;
    for (const AudioEvent& e : events(AudioEvent::Kind::PlayEffect)) played.push_back(e.file);
    EXPECT_EQ(played, expected);
}

TEST_F(PartSceneTest, ARowMayNameItsOwnPraiseVoices) {
    // The array is static because the row keeps a pointer to it and the row itself outlives this
    // test body.
    static const char* const voices[9] = {"v0.mp3", "v1.mp3", "v2.mp3", "v3.mp3", "v4.mp3",
                                          "v5.mp3", "v6.mp3", "v7.mp3", "v8.mp3"};
    StepProbe::row.openingVoice = "";
    StepProbe::row.praiseVoices = voices;
    StepProbe* s = open();
    audio()->clearEvents();
    // An even draw stays silent, so one call may not be enough. The loop ends at the first voice,
    // which is why exactly one event is expected afterwards.
    for (int i = 0; i < 40 && events(AudioEvent::Kind::PlayEffect).empty(); ++i) {
        s->Appreciation_Vocal();
        advance(5.1);
    }
    const auto played = events(AudioEvent::Kind::PlayEffect);
    ASSERT_EQ(played.size(), 1u);
    // None of the default voice names starts with "v", so the first letter proves that the row's
    // list was used.
    EXPECT_EQ(played[0].file.substr(0, 1), "v");
}

TEST_F(PartSceneTest, NothingOfTheStepOutlivesIt) {
    StepProbe* s = open();
    offerNext(s);
    tapNode(s->getNextButton());
    // One second is past the roughly 0.6 s between tap and transition, so the change of scene is
    // under way before settle() is called.
    advance(1.0);
    ASSERT_TRUE(settle());
    expectOnlyRunningSceneAlive();
}

}  // namespace
