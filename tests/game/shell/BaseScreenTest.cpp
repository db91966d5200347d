/*
 * Runs small BaseScreen subclasses as real scenes, feeds them taps, keys and virtual time, and
 * checks the effects in their counters, the audio record, the Java calls and the scene graph.
 * start() builds a scene through the class's own factory and returns its layer without owning it,
 * so a test that reads a layer after a scene change must retain it first. Delays are checked from
 * both sides, just before and just after they run out. The probes' init() sets the delays the key
 * tests count on, so the two have to change together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/KeyCode.h"
#include "engine/core/input/Touch.h"
#include "shell/BaseScreen.h"
#include "shell/Level_screen.h"
#include "tests/game/shell/BaseScreenTestKit.h"

using eng::AudioEvent;
using Lock = BaseScreen::TouchLock;

namespace {

// A screen with the skeleton's listeners and level button, counting what reaches it.
template <Lock Family>
class Probe : public BaseScreen {
public:
    Probe() : BaseScreen(Family) {}

    // The base init must succeed before anything is added. The two families then differ in how the
    // back key becomes available: a 1 s delay for the listener family, a 3 s timer for the
    // dispatcher family.
    bool init() override {
        if (!BaseScreen::init()) return false;
        if (Family == Lock::Listener)
            addKeyListener(1.0);
        else
            scheduleEnabledKeyBack(3.0);
        addTouchListener();
        addLevelButton();
        applyTallScreenFit(nullptr);
        return true;
    }
    // Counts before forwarding, so every touch that gets through the lock is counted whatever the
    // base then does with it.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override {
        ++began;
        return BaseScreen::onTouchesBegan(touch, event);
    }
    // Does not forward to the base, so a back press is counted and has no other effect on the
    // running scene.
    void onKeyReleased(eng::KeyCode key, eng::Event*) override {
        if (key == eng::KeyCode::KEY_BACK) ++backs;
    }

    int began = 0;
    int backs = 0;
};

class ListenerProbe : public Probe<Lock::Listener> {
public:
    BASESCREEN_FACTORY(ListenerProbe)
};

class DispatcherProbe : public Probe<Lock::Dispatcher> {
public:
    BASESCREEN_FACTORY(DispatcherProbe)
};

// Arms a timer and a listener, then fails: the factory must not leak it.
class FailingScreen : public BaseScreen {
public:
    BASESCREEN_FACTORY(FailingScreen)
    bool init() override {
        if (!BaseScreen::init()) return false;
        addTouchListener();
        addLevelButton();
        scheduleStartVocal(1.0);
        // Leaves an action running on a child as well, one more thing that could keep a node alive
        // after the failure.
        levelBtn->runAction(eng::DelayTime::create(5));
        return false;
    }
};

class BaseScreenTest : public sh2::ScreenFixture {
protected:
    template <class T>
    T* start() {
        // The scene runs before the layer is looked up, because screen() searches the running
        // scene. A null result is reported with EXPECT, since ASSERT cannot be used in a function
        // that returns a value.
        runScene(T::createScene());
        T* s = screen<T>();
        EXPECT_NE(s, nullptr);
        return s;
    }
    // A tap in an empty part of the screen.
    void tapEmpty() { tap(400, 600); }
};

// --- touch lock ----------------------------------------------------------------------------

TEST_F(BaseScreenTest, ALaterTouchLockReplacesTheEarlierOneInBothFamilies) {
    for (Lock family : {Lock::Listener, Lock::Dispatcher}) {
        SCOPED_TRACE(family == Lock::Listener ? "listener" : "dispatcher");
        BaseScreen* s = family == Lock::Listener ? static_cast<BaseScreen*>(start<ListenerProbe>())
                                                 : static_cast<BaseScreen*>(start<DispatcherProbe>());
        // The counter lives in the probes, not in BaseScreen, and the two probes are separate
        // template instances, so the pointer has to be cast back to the right one.
        auto began = [&] {
            return family == Lock::Listener ? static_cast<ListenerProbe*>(s)->began
                                            : static_cast<DispatcherProbe*>(s)->began;
        };
        // The second call comes at 1.0 s and ends its lock at 1.5 s. The taps fall at 1.45 s
        // (ignored), 1.55 s (taken) and 3.55 s, the last one after the first call's 3 s would have
        // run out, which shows that nothing is left of it.
        s->Touch_Method(3.0f);
        advance(1.0);
        s->Touch_Method(0.5f);
        advance(0.45);
        tapEmpty();
        EXPECT_EQ(began(), 0) << "locked for 0.5 s after the second call";
        advance(0.1);
        tapEmpty();
        EXPECT_EQ(began(), 1) << "open 0.5 s after the second call, not 3 s after the first";
        advance(2.0);
        tapEmpty();
        EXPECT_EQ(began(), 2);
        if (family == Lock::Dispatcher) {
            EXPECT_TRUE(dispatcherOn());
        } else {
            EXPECT_TRUE(s->getTouchListener()->isEnabled());
            EXPECT_TRUE(dispatcherOn()) << "the listener family leaves the dispatcher alone";
        }
    }
}

TEST_F(BaseScreenTest, ADraggedItemGoesHomeUnderAHalfSecondLock) {
    auto* s = start<ListenerProbe>();
    eng::Sprite* item = eng::Sprite::create("level_home.png");
    item->setPosition(300, 300);
    // Starts at z-order 7 so that the final value of 1 is visible as a change. At 0.3 s the item
    // must still have 7; at 0.55 s the move, the z-order step and the lock are all over.
    s->addChild(item, 7);
    s->Touch_End_MovingSprite(item, eng::Vec2(100, 120));
    advance(0.3);
    tapEmpty();
    EXPECT_EQ(s->began, 0);
    EXPECT_EQ(item->getLocalZOrder(), 7) << "the z-order step comes after the move";
    advance(0.25);
    EXPECT_FLOAT_EQ(item->getPositionX(), 100);
    EXPECT_FLOAT_EQ(item->getPositionY(), 120);
    EXPECT_EQ(item->getLocalZOrder(), 1);
    tapEmpty();
    EXPECT_EQ(s->began, 1);
}

// --- reading a touch ---------------------------------------------------------------------

TEST_F(BaseScreenTest, ATouchIsReadInTheLayersOwnSpace) {
    struct Case {
        float frameW, frameH;  // the view's pixels
        float viewX, viewY;    // where the finger is, top-left origin
        eng::Vec2 layerPos;
        eng::Vec2 expected;
    };
    // With exact fit: gl = (x * 768 / W, 1024 - y * 1024 / H); the layer's vertical scale 0.8
    // pivots about y = 512.
    const Case cases[] = {
        {768, 1024, 100, 24, {0, 0}, {100, 512 + 488 / 0.8f}},
        {768, 1024, 384, 512, {0, 0}, {384, 512}},
        {384, 512, 50, 256, {0, 0}, {100, 512}},
        {768, 1024, 200, 824, {-128, 100}, {328, 512 + (200 - 100 - 512) / 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH << " at " << c.viewX << ","
                                        << c.viewY);
        // The view is sized before the screen starts, so each case builds its screen for its own
        // frame. The layer is moved afterwards, before the tap.
        setUpView(c.frameW, c.frameH);
        auto* s = start<ListenerProbe>();
        s->setPosition(c.layerPos);
        tap(c.viewX, c.viewY);
        EXPECT_NEAR(s->getTouchPoint().x, c.expected.x, 1e-3);
        EXPECT_NEAR(s->getTouchPoint().y, c.expected.y, 1e-3);
    }
}

// --- the level button --------------------------------------------------------------------

TEST_F(BaseScreenTest, TheLevelButtonLeavesOnceWithTheAdBeforeAShortFade) {
    auto* s = start<ListenerProbe>();
    advance(1.0);
    audio()->playEffect("narration.mp3");
    const double tapTime = now();
    eng::Sprite* button = s->getLevelButton();
    ASSERT_NE(button, nullptr);
    // 44 is the value the fixture gives I5_Height and I5_Width, so the button sits at 950 + 114.4
    // = 1064.4.
    EXPECT_FLOAT_EQ(button->getPositionY(), 950 + 2.6f * 44);
    tapNode(button);
    tapNode(button);
    tapEmpty();
    EXPECT_EQ(s->began, 1) << "the dispatcher is off after the first tap";
    EXPECT_FALSE(dispatcherOn());
    EXPECT_FALSE(s->getKeyListener()->isEnabled());

    auto stopAll = events(AudioEvent::Kind::StopAllEffects);
    ASSERT_EQ(stopAll.size(), 1u);
    auto click = effectsOf("other button.mp3");
    ASSERT_EQ(click.size(), 1u);
    // Equal times pass. A stop-all coming after the click would silence the click too.
    EXPECT_GE(click[0].time, stopAll[0].time);

    // Follow the running scene frame by frame until the level select runs.
    // Only the kinds are kept: the scenes left behind are freed.
    std::vector<std::string> seen{"probe"};
    eng::Scene* last = running();
    double fadeLength = -1;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        if (running() == last) continue;
        last = running();
        if (auto* fade = dynamic_cast<eng::TransitionFade*>(last)) {
            fadeLength = fade->getDuration();
            seen.push_back("fade");
        } else {
            seen.push_back(screen<Level_screen>() ? "level select" : "other");
        }
    }
    // The second tap on the button would show up here as a further fade if it had started another
    // exit.
    EXPECT_EQ(seen, (std::vector<std::string>{"probe", "fade", "level select"}))
        << "one scene change: a fade, then the level select";
    EXPECT_DOUBLE_EQ(fadeLength, 0.1);
    EXPECT_NE(screen<Level_screen>(), nullptr);

    auto ads = callsOf("showInterstitialAd");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].classPath, "org/ludora/lib/ZOQActivity");
    // Scheduled steps run on frame boundaries, so the ad may come up to one frame away from 0.3 s.
    EXPECT_NEAR(ads[0].time - tapTime, 0.3, frame() + 1e-9);
    EXPECT_TRUE(dispatcherOn()) << "the level select switches input on again";
    expectOnlyRunningSceneAlive();
}

TEST_F(BaseScreenTest, TheLevelButtonStopsTheScreensTimers) {
    // Retained because the layer is read after its scene has been replaced. The wait ends at 3.5
    // s, past the time when the key listener would have been created.
    eng::RefPtr<DispatcherProbe> s(start<DispatcherProbe>());
    advance(1.0);
    tapNode(s->getLevelButton());
    advance(2.5);
    ASSERT_NE(screen<Level_screen>(), nullptr);
    // EnabledKeyBack was due at 3.0 s; the button unscheduled it with everything else.
    EXPECT_EQ(s->getKeyListener(), nullptr);
}

// The levels' ways out differ only in what they stop and whether the banner comes first.
TEST_F(BaseScreenTest, TheLevelExitsStopWhatTheyAreToldAndShowTheBannerWhenAsked) {
    using Sounds = BaseScreen::ExitSounds;
    struct Case {
        const char* name;
        Sounds sounds;
        bool keyListenerOff;
        bool bannerFirst;
        bool stopsAll, stopsFirst, stopsSecond;
    };
    // Both sounds are playing when the exit starts. StopAll ends both, StopIds ends just the
    // listed one, and Keep leaves both running.
    const Case cases[] = {
        {"screen skeleton", Sounds::StopAll, true, false, true, true, true},
        {"target games", Sounds::Keep, true, false, false, false, false},
        {"freezer ids", Sounds::StopIds, true, false, false, true, false},
        {"last donut scene", Sounds::Keep, true, true, false, false, false},
        {"key listener kept", Sounds::StopAll, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = start<ListenerProbe>();
        // The key listener takes 1 s to become active, so 1.1 s is enough for the row that keeps
        // it to find it enabled.
        advance(1.1);
        // Both records are cleared for each row, so the counts below belong to this exit alone and
        // not to an earlier row.
        audio()->clearEvents();
        clearCalls();
        const unsigned first = audio()->playEffect("first.mp3");
        const unsigned second = audio()->playEffect("second.mp3");
        BaseScreen::LevelExit exit;
        exit.sounds = c.sounds;
        // The ids are filled in for every row, so the Keep rows also show that they are ignored
        // unless StopIds is chosen.
        exit.stopIds = {first, 0u};
        exit.keyListenerOff = c.keyListenerOff;
        exit.bannerFirst = c.bannerFirst;
        s->levelButtonAction(exit);
        EXPECT_TRUE(s->isLeaving());
        EXPECT_EQ(events(AudioEvent::Kind::StopAllEffects).size(), c.stopsAll ? 1u : 0u);
        EXPECT_EQ(!audio()->isEffectPlaying(first), c.stopsFirst);
        EXPECT_EQ(!audio()->isEffectPlaying(second), c.stopsSecond);
        EXPECT_EQ(effectsOf("other button.mp3").size(), 1u);
        EXPECT_EQ(s->getKeyListener()->isEnabled(), !c.keyListenerOff);
        EXPECT_FALSE(dispatcherOn());
        advance(0.35);
        const auto banner = callsOf("adshow");
        const auto ads = callsOf("showInterstitialAd");
        ASSERT_EQ(ads.size(), 1u);
        EXPECT_EQ(banner.size(), c.bannerFirst ? 1u : 0u);
        if (c.bannerFirst && !banner.empty()) {
            EXPECT_LE(banner[0].time, ads[0].time);
        }
        // Waits for the fade to end, so the next row does not start in the middle of a transition.
        ASSERT_TRUE(settle());
        EXPECT_NE(screen<Level_screen>(), nullptr);
    }
}

// A cancelled touch reaches the screen as a lift only where the screen asks for it.
class CancelProbe : public BaseScreen {
public:
    BASESCREEN_FACTORY(CancelProbe)
    bool init() override {
        if (!BaseScreen::init()) return false;
        // The mode is read while the layer is being created, so it has to be set before start().
        addTouchListener(false, cancelled);
        return true;
    }
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override {
        ++ended;
        BaseScreen::onTouchesEnded(touch, event);
    }
    // Static because the factory takes no arguments; a test passes the mode through here.
    static inline CancelledTouch cancelled = CancelledTouch::Dropped;
    int ended = 0;
};

TEST_F(BaseScreenTest, ACancelledTouchEndsLikeALiftOnlyWhenBoundSo) {
    for (auto mode : {BaseScreen::CancelledTouch::Dropped, BaseScreen::CancelledTouch::AsEnded}) {
        const bool bound = mode == BaseScreen::CancelledTouch::AsEnded;
        SCOPED_TRACE(bound ? "as ended" : "dropped");
        CancelProbe::cancelled = mode;
        auto* s = start<CancelProbe>();
        touchBegin(0, 300, 300);
        touchMove(0, 320, 340);
        // The cancel point differs from the begin and move points, so the position check below
        // proves that the cancel itself was read.
        touchCancel(0, 330, 350);
        EXPECT_EQ(s->ended, bound ? 1 : 0);
        if (bound) {
            const eng::Vec2 expected = s->convertToNodeSpace(director()->convertToGL(eng::Vec2(330, 350)));
            EXPECT_NEAR(s->getTouchPoint().x, expected.x, 1e-3);
            EXPECT_NEAR(s->getTouchPoint().y, expected.y, 1e-3);
        }
    }
    // Puts the shared mode back, so later users of this probe start from the default.
    CancelProbe::cancelled = BaseScreen::CancelledTouch::Dropped;
}

// --- keys --------------------------------------------------------------------------------

TEST_F(BaseScreenTest, TheBackKeyWaitsForEachFamilysDelay) {
    struct Case {
        Lock family;
        double ignoredAt, takenAt;
    };
    for (const Case& c : {Case{Lock::Listener, 0.9, 1.05}, Case{Lock::Dispatcher, 2.9, 3.05}}) {
        SCOPED_TRACE(c.family == Lock::Listener ? "listener" : "dispatcher");
        BaseScreen* s = c.family == Lock::Listener
                            ? static_cast<BaseScreen*>(start<ListenerProbe>())
                            : static_cast<BaseScreen*>(start<DispatcherProbe>());
        auto backs = [&] {
            return c.family == Lock::Listener ? static_cast<ListenerProbe*>(s)->backs
                                              : static_cast<DispatcherProbe*>(s)->backs;
        };
        const double t0 = now();
        advance(c.ignoredAt);
        backKey();
        EXPECT_EQ(backs(), 0);
        // Advances by what is left on the clock since the start, for the listener family about
        // 1.05 - 0.9 = 0.15 s. The further frame lets a timer that has just fallen due run before
        // the key is pressed.
        advance(c.takenAt - (now() - t0));
        frames(1);
        backKey();
        // Exactly one: the early press was dropped, not held back until the delay ended.
        EXPECT_EQ(backs(), 1);
    }
}

// --- voices ------------------------------------------------------------------------------

TEST_F(BaseScreenTest, AGuardedSlotPlaysOnceAndSlotZeroEveryTimeCuttingThePrevious) {
    auto* s = start<DispatcherProbe>();
    s->playVocal("slot two.mp3", 2);
    advance(0.2);
    s->playVocal("slot two.mp3", 2);
    EXPECT_EQ(effectsOf("slot two.mp3").size(), 1u);

    for (int i = 0; i < 3; ++i) {
        advance(0.1);
        s->playVocal("slot zero.mp3", 0);
    }
    auto zero = effectsOf("slot zero.mp3");
    ASSERT_EQ(zero.size(), 3u);
    // The first slot-zero voice cuts the slot-two voice, so the slots share one current voice and
    // differ only in the guard.
    const unsigned first = effectsOf("slot two.mp3")[0].id;
    EXPECT_NEAR(stopTimeOf(first), zero[0].time, 1e-9) << "each voice cuts the one before";
    EXPECT_NEAR(stopTimeOf(zero[0].id), zero[1].time, 1e-9);
    EXPECT_NEAR(stopTimeOf(zero[1].id), zero[2].time, 1e-9);
    // A negative stop time means that no stop was recorded: the last voice is still running.
    EXPECT_LT(stopTimeOf(zero[2].id), 0);
}

TEST_F(BaseScreenTest, ASlotOutsideTheFlagsPlaysUnguardedAndIsLogged) {
    auto* s = start<DispatcherProbe>();
    // One below the range, the first index past its end, and one far beyond it.
    for (int slot : {-1, BaseScreen::kVoiceSlots, 5000}) {
        SCOPED_TRACE(slot);
        clearLog();
        audio()->clearEvents();
        s->playVocal("far.mp3", slot);
        s->playVocal("far.mp3", slot);
        EXPECT_EQ(effectsOf("far.mp3").size(), 2u);
        // Two entries for two calls: the message is logged on every play, not just the first.
        EXPECT_EQ(logCount("slot " + std::to_string(slot)), 2u);
    }
    // The last guarded slot still has its flag.
    s->playVocal("edge.mp3", BaseScreen::kVoiceSlots - 1);
    s->playVocal("edge.mp3", BaseScreen::kVoiceSlots - 1);
    EXPECT_EQ(effectsOf("edge.mp3").size(), 1u);
}

TEST_F(BaseScreenTest, TheRubSoundPlaysAtMostOncePerHalfSecond) {
    auto* s = start<DispatcherProbe>();
    const double t0 = now();
    // Asks on every frame for 2 s. The small slack keeps rounding in the summed frame times from
    // adding another pass at the very end.
    while (now() - t0 < 2.0 - 1e-9) {
        s->playRubSFX("rub.mp3");
        frames(1);
    }
    auto rubs = effectsOf("rub.mp3");
    // Plays near 0, 0.5, 1.0 and 1.5 s make four, even if each gap is a frame too long.
    ASSERT_GE(rubs.size(), 4u);
    ASSERT_LE(rubs.size(), 5u);
    EXPECT_NEAR(rubs[0].time, t0, 1e-9) << "the gate starts open";
    for (size_t i = 1; i < rubs.size(); ++i) {
        EXPECT_GE(rubs[i].time - rubs[i - 1].time, 0.5 - 1e-9);
        EXPECT_LE(rubs[i].time - rubs[i - 1].time, 0.5 + frame() + 1e-9);
        // Each new rub stops the one before at the moment it starts, so rubs never overlap.
        EXPECT_NEAR(stopTimeOf(rubs[i - 1].id), rubs[i].time, 1e-9);
    }
}

// --- the factory -------------------------------------------------------------------------

TEST_F(BaseScreenTest, AFailedInitGivesAnEmptySceneAnErrorAndNoLeak) {
    {
        // Held in an inner block so that the scene is released before the live nodes are counted.
        eng::RefPtr<eng::Scene> scene(FailingScreen::createScene());
        ASSERT_TRUE(scene);
        EXPECT_TRUE(scene->getChildren().empty());
        EXPECT_EQ(FailingScreen::create(), nullptr);
    }
    // One entry from createScene() and one from create().
    EXPECT_EQ(logCount("FailingScreen: init failed"), 2u);
    // Autoreleased objects stay alive until the pool is drained, so counting before this could
    // report nodes that are merely waiting. No scene runs in this test, hence the expected zero.
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(eng::Node::liveNodeCount(), 0) << "the failed layer and its children are freed";
}

TEST_F(BaseScreenTest, TheFactoryNamesEachEntryPoint) {
    eng::RefPtr<eng::Scene> a(ListenerProbe::createScene());
    eng::RefPtr<eng::Scene> b(ListenerProbe::scene());
    ASSERT_EQ(a->getChildrenCount(), 1u);
    ASSERT_EQ(b->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ListenerProbe*>(a->getChildren()[0]), nullptr);
    EXPECT_NE(dynamic_cast<ListenerProbe*>(b->getChildren()[0]), nullptr);
    // create() gives the bare layer without a scene, so it has no parent; the two calls above wrap
    // theirs as a scene's only child.
    eng::RefPtr<ListenerProbe> layer(ListenerProbe::create());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getParent(), nullptr);
}

}  // namespace
