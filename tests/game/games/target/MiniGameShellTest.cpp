/*
 * Exercises the shared popup, countdown, bar, level-button and progress-value helpers, the
 * on-screen ones through a small probe screen assembled from them. A screen test opens the probe
 * as the running scene, acts on it by taps or direct helper calls, lets test time pass, then reads
 * node state, played sounds and recorded calls. A tap on a popup item is logged by tag and then
 * handed to the shared handler, while one that neither the popup nor the level button takes raises
 * a counter, so the two records show who received it. The popup's look is static and read while
 * the probe is built, so it must be set before the scene is opened. The progress-value test works
 * on the store alone and opens no screen.
 */
#include <string>
#include <vector>

#include "TargetGamesKit.h"
#include "engine/core/Sprite.h"
#include "engine/core/input/EventListenerKeyboard.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItemImage.h"
#include "engine/render/ProgressTimer.h"
#include "games/target/MiniGameShell.h"
#include "shell/Level_screen.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"

namespace {

using Shell = MiniGameShell;

// A game built on the frame the way the carnival games use it: celebration layer, level
// button, popup, countdown and bar; it counts the touches and the replays it gets.
class FrameProbe : public BaseScreen {
public:
    BASESCREEN_FACTORY(FrameProbe)
    static inline Shell::FailPopupLook look;

    // Stops before adding anything if the base screen fails. The look is passed on as it stands
    // now, so changing it later leaves this popup as it is.
    bool init() override {
        if (!BaseScreen::init()) return false;
        addCelebrationLayer(1000);
        addLevelButton();
        popup = Shell::addFailPopup(
            this, [this](eng::Ref* sender) { level_Fail_Bg(sender); }, look);
        // The 0 becomes the z order of the face, the 5 that of the text inside it, and 20 is the
        // first number shown.
        countdown = Shell::addCountdown(this, {0, "Impact", 5}, 20);
        bar = Shell::addProgressBar(this, {0, eng::Vec2(0, 0)});
        addTouchListener();
        EnabledKeyBack();
        schedule(schedule_selector(FrameProbe::tick), 1.0);
        applyTallScreenFit(nullptr);
        return true;
    }
    bool onTouchesBegan(eng::Touch* touch, eng::Event*) override {
        readTouch(touch);
        // The level button gets the first chance at a touch. Counting before this check would make
        // a press on the button look like a touch meant for the game.
        if (tryLevelButton(Shell::levelExit())) return true;
        ++touches;
        return true;
    }
    void level_Fail_Bg(eng::Ref* sender) {
        // The tag is logged before the shared handler runs, so a tap which that handler ignores
        // still leaves an entry. A sender that is null or not a node is not logged but is still
        // passed on.
        if (auto* item = dynamic_cast<eng::Node*>(sender)) senders.push_back(item->getTag());
        Shell::onFailPopupItem(sender);
    }
    void tick(float) { ++ticks; }

    Shell::FailPopup popup;
    Shell::Countdown countdown;
    Shell::ProgressBar bar;
    int touches = 0;
    int ticks = 0;
    // Tags in the order of the taps: 1 is the shield behind the popup, 2 the levels item, 3 the
    // replay item.
    std::vector<int> senders;

protected:
    FrameProbe() = default;
};

class MiniGameShellTest : public tg::TargetFixture {
protected:
    void SetUp() override {
        TargetFixture::SetUp();
        // The look is static and outlives a probe, so without this reset the picture and text size
        // set by one test would carry over into the next one run in the same process.
        FrameProbe::look = Shell::FailPopupLook();
    }
    FrameProbe* open() {
        runScene(FrameProbe::createScene());
        return screen<FrameProbe>();
    }
    // Where an item of the shown popup sits on screen: its menu's place in the game layer.
    eng::Vec2 shownViewOf(FrameProbe* g, const eng::Node* item) const {
        // An item sits at (0, 0) inside its own menu, so the menu's position holds its place. That
        // equals a place in the game layer only with the popup layer at the origin, so for a
        // hidden popup this gives where the item will appear.
        return viewOf(g, item->getParent()->getPosition());
    }
};

TEST_F(MiniGameShellTest, ThePopupIsBuiltHiddenWithItsNodesInOrder) {
    FrameProbe* g = open();
    ASSERT_NE(g, nullptr);
    const Shell::FailPopup& p = g->popup;
    ASSERT_NE(p.layer, nullptr);
    EXPECT_EQ(p.layer->getParent(), g);
    EXPECT_EQ(p.layer->getLocalZOrder(), 100000);
    // Hiding has two parts, a scale of 0 and a position far off screen; showing has to undo both.
    EXPECT_FLOAT_EQ(p.layer->getScaleX(), 0);
    EXPECT_FLOAT_EQ(p.layer->getScaleY(), 0);
    EXPECT_EQ(p.layer->getPosition(), eng::Vec2(100000, 100000));
    EXPECT_FALSE(Shell::isFailPopupShown(p.layer));

    // In the order of the table, each at z 0; the items alone in their menus.
    const std::vector<eng::Node*>& children = p.layer->getChildren();
    // Asserted rather than expected, because the lines below index up to children[4].
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[0], p.background->getParent());
    EXPECT_EQ(children[1], p.picture);
    EXPECT_EQ(children[2], p.text);
    EXPECT_EQ(children[3], p.levels->getParent());
    EXPECT_EQ(children[4], p.replay->getParent());
    for (eng::Node* child : children) EXPECT_EQ(child->getLocalZOrder(), 0);

    struct Item {
        eng::MenuItemImage* item;
        int tag;
        eng::Vec2 place;
        float scaleX, scaleY;
    };
    // The two buttons are not mirrored about the shield's middle at x 384: levels is 94 to its
    // left, replay 86 to its right.
    for (const Item& c :
         {Item{p.background, 1, {384, 512}, 1, 1}, Item{p.levels, 2, {290, 404}, 1, 1},
          Item{p.replay, 3, {470, 404}, 1, 1}}) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(c.item->getTag(), c.tag);
        EXPECT_EQ(c.item->getPosition(), eng::Vec2(0, 0));
        EXPECT_EQ(c.item->getParent()->getPosition(), c.place);
        EXPECT_FLOAT_EQ(c.item->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(c.item->getScaleY(), c.scaleY);
    }
    EXPECT_EQ(p.background->getContentSize(), eng::Size(500, 400));  // "PopUp_Bg.png"
    EXPECT_EQ(p.levels->getContentSize(), eng::Size(80, 80));        // "level_btn.png"
    EXPECT_EQ(p.picture->getTexture()->getPath(), assetDir() + "Common_Level_Fail_popup.png");
    EXPECT_EQ(p.picture->getPosition(), eng::Vec2(384, 512));
    EXPECT_EQ(p.text->getString(), "level failed");
    EXPECT_FLOAT_EQ(p.text->getTTFConfig().fontSize, 50);
    EXPECT_EQ(p.text->getTTFConfig().fontFilePath, "GROBOLD");
    EXPECT_EQ(p.text->getTextColor(), eng::Color4B(255, 255, 0, 255));
    EXPECT_EQ(p.text->getPosition(), eng::Vec2(384, 600));
}

TEST_F(MiniGameShellTest, TheLookChangesTheShieldsPictureAndTheTextSize) {
    // Set before open(), since the popup takes its look while the scene is being created.
    FrameProbe::look.background = "Complete_PopupBg.png";
    FrameProbe::look.textSize = 40;
    FrameProbe* g = open();
    EXPECT_FLOAT_EQ(g->popup.text->getTTFConfig().fontSize, 40);
    // The item's normal image is held as a plain node, so the cast is needed to reach the texture
    // and its path.
    EXPECT_EQ(
        dynamic_cast<eng::Sprite*>(g->popup.background->getNormalImage())->getTexture()->getPath(),
        assetDir() + "Complete_PopupBg.png");
}

// Hidden, the items cannot be reached: a tap where the replay item will be goes to the game.
TEST_F(MiniGameShellTest, WhileHiddenATapOnAnItemsPlaceGoesToTheGame) {
    FrameProbe* g = open();
    const eng::Vec2 replay = shownViewOf(g, g->popup.replay);
    tap(replay.x, replay.y);
    const eng::Vec2 shield = shownViewOf(g, g->popup.background);
    tap(shield.x, shield.y);
    frames(2);
    // Both taps were counted by the game and neither reached an item, so the hidden shield blocks
    // nothing either.
    EXPECT_EQ(g->touches, 2);
    EXPECT_TRUE(g->senders.empty());
}

TEST_F(MiniGameShellTest, ShownTheShieldTakesTheTouchAndDoesNothing) {
    FrameProbe* g = open();
    Shell::showFailPopup(g->popup.layer, true);
    EXPECT_TRUE(Shell::isFailPopupShown(g->popup.layer));
    // The move to the origin happens within the call; only the scale takes time, passing the
    // middle at 0.25 s and reaching 1 by 0.55 s.
    EXPECT_EQ(g->popup.layer->getPosition(), eng::Vec2(0, 0));
    advance(0.25);
    EXPECT_GT(g->popup.layer->getScaleX(), 0.3f);
    EXPECT_LT(g->popup.layer->getScaleX(), 0.7f);
    advance(0.3);
    EXPECT_FLOAT_EQ(g->popup.layer->getScaleX(), 1);
    // Shown again: nothing changes.
    Shell::showFailPopup(g->popup.layer, true);
    // No running action means the second call did not start the growth again from 0.
    EXPECT_EQ(g->popup.layer->getNumberOfRunningActions(), 0u);

    audio()->clearEvents();
    const eng::Vec2 shield = shownViewOf(g, g->popup.background);
    tap(shield.x + 200, shield.y);  // on the shield, away from the failure picture's middle
    advance(0.5);
    // The shield's callback does run, which is how its tag gets here; the shared handler then
    // plays no sound and starts no scene change for tag 1.
    EXPECT_EQ(g->senders, std::vector<int>{1});
    EXPECT_EQ(g->touches, 0);
    EXPECT_TRUE(playedFiles().empty());
    EXPECT_EQ(director()->getNextScene(), nullptr);
    // Beside the shield the game still gets its touches.
    tap(700, 60);
    EXPECT_EQ(g->touches, 1);
}

TEST_F(MiniGameShellTest, ShownAtOnceItIsWholeAtTheOrigin) {
    FrameProbe* g = open();
    Shell::showFailPopup(g->popup.layer, false);
    // Checked with no time passed, so the full scale has to be set inside the call and not by an
    // action.
    EXPECT_FLOAT_EQ(g->popup.layer->getScaleX(), 1);
    EXPECT_FLOAT_EQ(g->popup.layer->getScaleY(), 1);
    EXPECT_EQ(g->popup.layer->getPosition(), eng::Vec2(0, 0));
}

// Levels: the click, the interstitial and a 0.1 s fade to the level select, once.
TEST_F(MiniGameShellTest, LevelsShowsTheInterstitialThenFadesToTheLevelSelect) {
    FrameProbe* g = open();
    Shell::showFailPopup(g->popup.layer, false);
    frames(1);
    audio()->clearEvents();
    clearCalls();
    const eng::Vec2 levels = shownViewOf(g, g->popup.levels);
    tap(levels.x, levels.y);
    tap(levels.x, levels.y);  // the switch is pending: nothing more
    // Both taps reach the probe because it logs first. The single click sound and single
    // interstitial below show that the shared handler dropped the second one.
    EXPECT_EQ(g->senders, (std::vector<int>{2, 2}));
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"other button.mp3"});
    EXPECT_EQ(callsOf("showInterstitialAd").size(), 1u);
    frames(1);
    EXPECT_DOUBLE_EQ(fadeDuration(), 0.1);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Level_screen>(), nullptr);
    expectOnlyRunningSceneAlive();
}

// The replay item reaches the game's own handler; the shared part leaves it alone.
TEST_F(MiniGameShellTest, ReplayIsLeftToTheGame) {
    FrameProbe* g = open();
    Shell::showFailPopup(g->popup.layer, false);
    frames(1);
    audio()->clearEvents();
    const eng::Vec2 replay = shownViewOf(g, g->popup.replay);
    tap(replay.x, replay.y);
    // The wait gives a delayed sound or scene change time to show up before the checks that there
    // is none.
    advance(0.5);
    EXPECT_EQ(g->senders, std::vector<int>{3});
    EXPECT_TRUE(playedFiles().empty());
    EXPECT_EQ(director()->getNextScene(), nullptr);
}

TEST_F(MiniGameShellTest, TheCountdownFaceAndTheBarSitInTheirPlaces) {
    FrameProbe* g = open();
    const Shell::Countdown& c = g->countdown;
    EXPECT_EQ(c.face->getParent(), g);
    EXPECT_EQ(c.face->getPosition(), eng::Vec2(52.544006f, 862.4245f));
    EXPECT_EQ(c.face->getLocalZOrder(), 0);
    // As a child of the face, the text has its (45, 45) and its z of 5 measured within the face,
    // so it moves along with it.
    EXPECT_EQ(c.text->getParent(), c.face);
    EXPECT_EQ(c.text->getString(), "20");
    EXPECT_EQ(c.text->getTTFConfig().fontFilePath, "Impact");
    EXPECT_FLOAT_EQ(c.text->getTTFConfig().fontSize, 30);
    EXPECT_EQ(c.text->getTextColor(), eng::Color4B::BLACK);
    EXPECT_EQ(c.text->getPosition(), eng::Vec2(45, 45));
    EXPECT_EQ(c.text->getLocalZOrder(), 5);
    Shell::showSeconds(c.text, 7);
    EXPECT_EQ(c.text->getString(), "7");

    const Shell::ProgressBar& b = g->bar;
    EXPECT_EQ(b.frame->getPosition(), eng::Vec2(50, 512));
    EXPECT_EQ(b.fill->getParent(), b.frame);
    EXPECT_EQ(b.fill->getPosition(), eng::Vec2(20, 200));
    EXPECT_EQ(b.fill->getType(), eng::ProgressTimer::Type::BAR);
    // A change rate of (0, 1) lets only the height follow the percentage, and the midpoint at (0,
    // 0) makes the fill grow upward from the bottom.
    EXPECT_EQ(b.fill->getBarChangeRate(), eng::Vec2(0, 1));
    EXPECT_EQ(b.fill->getMidpoint(), eng::Vec2(0, 0));
    EXPECT_FLOAT_EQ(b.fill->getPercentage(), 0);
}

// Gains run over their time from the percentage at the call; the bar stops at 100.
TEST_F(MiniGameShellTest, AGainFillsTheBarOverItsTimeUpTo100) {
    FrameProbe* g = open();
    eng::ProgressTimer* fill = g->bar.fill;
    Shell::raiseBar(fill, 30, 0.5);
    advance(0.25);
    // Halfway through the 0.5 s a steady rise to 30 stands at 15; the bounds leave 10 on either
    // side for frame steps.
    EXPECT_GT(fill->getPercentage(), 5);
    EXPECT_LT(fill->getPercentage(), 25);
    advance(0.3);
    EXPECT_FLOAT_EQ(fill->getPercentage(), 30);
    // From 30 a gain of 80 would come to 110, so this call runs into the limit. The first gain has
    // to be finished by now, as the start is the percentage at the moment of the call.
    Shell::raiseBar(fill, 80, 0.3);
    advance(0.4);
    EXPECT_FLOAT_EQ(fill->getPercentage(), 100);
}

// The level button: sounds and the keyboard listener stay, timers stop, and 0.3 s later the
// interstitial and a 0.1 s fade to the level select.
TEST_F(MiniGameShellTest, TheLevelButtonLeavesThroughTheInterstitialKeepingSounds) {
    FrameProbe* g = open();
    advance(1.5);
    const unsigned voice = audio()->playEffect("voice.mp3", false, 1, 0, 1);
    frames(1);
    clearCalls();
    const int ticks = g->ticks;
    const double t0 = now();
    tapNode(g->getLevelButton());
    EXPECT_TRUE(audio()->isEffectPlaying(voice));
    EXPECT_EQ(playedFiles(t0), std::vector<std::string>{"other button.mp3"});
    // Leaving turns the event dispatcher off as a whole, while the keyboard listener's own enabled
    // flag stays set.
    EXPECT_FALSE(dispatcherOn());
    EXPECT_TRUE(g->getKeyListener()->isEnabled());
    EXPECT_EQ(g->touches, 0);
    const double tFade = untilFade(1.0);
    // The fade gets one frame more leeway than the interstitial below, 2.5 frames against 1.5.
    EXPECT_NEAR(tFade - t0, 0.3, 2.5 / 60);
    ASSERT_EQ(callsOf("showInterstitialAd").size(), 1u);
    EXPECT_NEAR(callsOf("showInterstitialAd")[0].time - t0, 0.3, 1.5 / 60);
    EXPECT_DOUBLE_EQ(fadeDuration(), 0.1);
    EXPECT_EQ(g->ticks, ticks);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Level_screen>(), nullptr);
}

TEST_F(MiniGameShellTest, TheWinBurstsAndSetsTheLevelButtonPulsing) {
    FrameProbe* g = open();
    audio()->clearEvents();
    // Counted beforehand so that the check is for one added child, whatever the layer already
    // holds.
    const size_t before = g->getCelebration()->getChildrenCount();
    Shell::celebrateWin(g->getCelebration(), g->getLevelButton());
    // The pulse must be running as soon as the call returns; the burst is looked for two frames
    // later.
    EXPECT_NE(g->getLevelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);
    frames(2);
    EXPECT_EQ(g->getCelebration()->getChildrenCount(), before + 1);
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"PARTICLE.mp3"});
    // Passing null for both must be harmless; the check is simply that the call returns.
    Shell::celebrateWin(nullptr, nullptr);
}

// "levelNoSeq" only rises; a stored text that is not a number counts as 0; always flushed.
TEST_F(MiniGameShellTest, TheProgressValueOnlyRises) {
    struct Case {
        const char* stored;  // null: no key
        int value;
        int expected;
    };
    // The stored text is compared as a number. As text "12" sorts before "6" and "9" after "10",
    // so a text comparison would lower the first to 6 and leave the second at 9.
    const Case cases[] = {
        {nullptr, 6, 6}, {"abc", 6, 6}, {"3", 6, 6},   {"5", 6, 6},
        {"6", 6, 6},     {"12", 6, 12}, {"9", 10, 10}, {"-4", 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // Clears what the previous case left, so that the null case really starts without a key.
        store()->deleteValueForKey("levelNoSeq");
        if (c.stored) store()->setValueForKey("levelNoSeq", c.stored);
        Shell::raiseLevelNoSeq(c.value);
        EXPECT_EQ(store()->getIntegerForKey("levelNoSeq"), c.expected);
        // Dropping the instance discards the values in memory, so the next store() call has to
        // load them from disk. The check after it fails if the value was set but not flushed.
        eng::UserDefault::destroyInstance();  // read back from the file
        EXPECT_EQ(store()->getIntegerForKey("levelNoSeq"), c.expected);
    }
}

}  // namespace
