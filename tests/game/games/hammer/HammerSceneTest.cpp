/*
 * Runs the hammer game's scene through the shared fixture and checks how it is built, how it
 * opens, how its mice are dressed, how it copes without skeleton data, where a tap counts and how
 * it is left. Each test opens the scene first, then moves the clock with the fixture's stepping
 * helpers and reads the result from the scene's getters, the recorded sounds and the recorded
 * platform calls. Skeleton data has to be written before the scene is opened, because the mice are
 * set up during the build. The game pointer is cleared before a scene is replaced, since it would
 * otherwise outlive its node.
 */
#include <set>
#include <string>
#include <vector>

#include "HammerTestKit.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/EventListenerKeyboard.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "shell/Level_screen.h"
#include "skeleton/Slot.h"

namespace {

using eng::AudioEvent;
using hammer_test::HammerFixture;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class HammerSceneTest : public HammerFixture {};

// Every item where the build puts it, in the framed layout: the layer at (-128, 100) with
// scale 0.8 (0.64 high on the tall screen); the background and the level button 1.26.
TEST_F(HammerSceneTest, TheBuildPlacesEveryItemInTheFramedPicture) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(game->getPosition(), eng::Vec2(-128, 100));
    EXPECT_FLOAT_EQ(game->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(game->getScaleY(), 0.64f);

    // One expected row: the text identifies the item in a failure, and the position is in the game
    // layer's own coordinates, before the layer's offset and scale.
    struct Item {
        const char* what;
        const eng::Node* node;
        float x, y;
        int z;
        float scaleX, scaleY;
        bool visible;
    };
    // Works out to 950 + 114.4 = 1064.4.
    const float top = 950 + 2.6f * 44;
    // The z values sandwich each mouse: mice 1 and 3 at 1 lie between their tree at 0 and its
    // front and grass at 2, mice 2 and 4 at 4 between 3 and 5. The hammer at 10 passes over all of
    // these. The popup's parts and the labels of later sets count as visible but have scale 0, so
    // showing them is a matter of scale; the tap targets start with scale 0 and invisible as well.
    const std::vector<Item> items = {
        {"level button", game->getLevelButton(), 130, top, 100, 1.26f, 1.26f, true},
        {"background", game->getBackground(), 547.75f, 385.75f, 0, 1.26f, 1.7f, true},
        {"target 1", game->getTapTarget(1), 689, 649, 25, 0, 0, false},
        {"target 2", game->getTapTarget(2), 891, 477, 25, 0, 0, false},
        {"target 3", game->getTapTarget(3), 322, 666, 25, 0, 0, false},
        {"target 4", game->getTapTarget(4), 455, 491, 25, 0, 0, false},
        {"tree 1", game->getTree(1), 694, 443, 0, 1, 1, true},
        {"tree 2", game->getTree(2), 893, 273, 3, 1, 1, true},
        {"tree 3", game->getTree(3), 324, 456, 0, 1, 1, true},
        {"tree 4", game->getTree(4), 453, 293, 3, 1, 1, true},
        {"front 1", game->getTreeFront(1), 694, 443, 2, 1, 1, true},
        {"front 2", game->getTreeFront(2), 893, 273, 5, 1, 1, true},
        {"front 3", game->getTreeFront(3), 324, 456, 2, 1, 1, true},
        {"front 4", game->getTreeFront(4), 453, 293, 5, 1, 1, true},
        {"grass 1", game->getGrass(1), 710, 366, 2, 1, 1, true},
        {"grass 2", game->getGrass(2), 901, 188, 5, 1, 1, true},
        {"grass 3", game->getGrass(3), 333, 373, 2, 1, 1, true},
        {"grass 4", game->getGrass(4), 458, 211, 5, 1, 1, true},
        {"hammer", game->getHammer(), 649, 236, 10, 1, 1, true},
        {"life 950", game->getLifeHammer(1), 950, 702, 1, 0.3f, 0.3f, true},
        {"life 900", game->getLifeHammer(2), 900, 702, 1, 0.3f, 0.3f, true},
        {"life 850", game->getLifeHammer(3), 850, 702, 1, 0.3f, 0.3f, true},
        {"popup", game->getPopupPicture(), 512, 384, 10000, 0, 0, true},
        {"popup background", game->getPopupBackground(), 512, 384, 9000, 0, 0, true},
        {"replay", game->getReplayButton(), 633, 289, 10000, 0, 0, true},
        {"menu", game->getMenuButton(), 400, 289, 10000, 0, 0, true},
        {"fail label", game->getFailLabel(), 510, 400, 10000, 0, 0, true},
        {"bar frame", game->getProgressFrame(), 107.750015f, 400, 25, 1.5f, 1.2f, true},
        {"set 1", game->getSetLabel(1), 140.250015f, 124.500031f, 33, 1, 1, true},
        {"set 2", game->getSetLabel(2), 140.250015f, 124.500031f, 33, 0, 0, true},
        {"set 5", game->getSetLabel(5), 140.250015f, 124.500031f, 33, 0, 0, true},
        {"mouse 1", game->getMouse(1), 688, 450, 1, 1, 1, true},
        {"mouse 2", game->getMouse(2), 890, 285, 4, 1, 1, true},
        {"mouse 3", game->getMouse(3), 310, 465, 1, 1, 1, true},
        {"mouse 4", game->getMouse(4), 446, 300, 4, 1, 1, true},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.what);
        // Ends the test on a missing item, as the checks below dereference it.
        ASSERT_NE(item.node, nullptr);
        EXPECT_EQ(item.node->getParent(), game);
        // Coordinates such as 140.250015 are results of float arithmetic, so they are compared
        // with a few units of rounding allowed, not exactly.
        EXPECT_FLOAT_EQ(item.node->getPositionX(), item.x);
        EXPECT_FLOAT_EQ(item.node->getPositionY(), item.y);
        EXPECT_EQ(item.node->getLocalZOrder(), item.z);
        EXPECT_FLOAT_EQ(item.node->getScaleX(), item.scaleX);
        EXPECT_FLOAT_EQ(item.node->getScaleY(), item.scaleY);
        EXPECT_EQ(item.node->isVisible(), item.visible);
    }
    // The hammer turns about its anchor, here a tenth of the way up its picture, and its position
    // refers to that same point.
    EXPECT_EQ(game->getHammer()->getAnchorPoint(), eng::Vec2(0.5f, 0.1f));

    // The bar fills from the bottom up inside its frame, empty at the start.
    eng::ProgressTimer* bar = game->getProgressBar();
    // The bar is a child of the frame, not of the layer, so its position (20, 150) below is
    // measured inside the frame.
    ASSERT_EQ(bar->getParent(), game->getProgressFrame());
    EXPECT_EQ(bar->getType(), eng::ProgressTimer::Type::BAR);
    EXPECT_EQ(bar->getMidpoint(), eng::Vec2(1, 0));
    // Only the height changes with the percentage, and the midpoint's y of 0 pins the growth to
    // the bottom edge. The midpoint's x has no effect while the horizontal rate is 0.
    EXPECT_EQ(bar->getBarChangeRate(), eng::Vec2(0, 1));
    EXPECT_EQ(bar->getPosition(), eng::Vec2(20, 150));
    EXPECT_EQ(bar->getLocalZOrder(), 25);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);

    eng::Label* fail = game->getFailLabel();
    EXPECT_EQ(fail->getString(), "level failed");
    EXPECT_EQ(fail->getSystemFontName(), "GROBOLD");
    EXPECT_FLOAT_EQ(fail->getSystemFontSize(), 50);
    EXPECT_EQ(fail->getColor(), eng::Color3B(255, 255, 0));
    EXPECT_EQ(fail->getDimensions(), eng::Size(200, 150));
    EXPECT_EQ(fail->getHorizontalAlignment(), eng::TextHAlignment::CENTER);
    // Covers sets 3 and 4 too, which the table above leaves out.
    for (int set = 1; set <= 5; ++set) {
        eng::Label* label = game->getSetLabel(set);
        EXPECT_EQ(label->getString(), std::to_string(set));
        EXPECT_EQ(label->getSystemFontName(), "arial");
        EXPECT_FLOAT_EQ(label->getSystemFontSize(), 40);
    }

    EXPECT_EQ(game->getPopupState(), phase_9::kPopupHidden);
    EXPECT_EQ(game->getProgressStep(), 1);
    EXPECT_TRUE(game->isLayerTouchEnabled());
}

// Analytics once, the home popup off, every sound stopped before the opening voice; the
// keyboard listener stays off and the back key does nothing.
TEST_F(HammerSceneTest, TheOpeningSaysWhatToDoAndTheBackKeyDoesNothing) {
    open();
    const auto screens = callsOf("sendScreen");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].args, "[\"BrambleworthHollowFair : phase_9\"]");
    EXPECT_EQ(callsOf("mainScreenFalse").size(), 1u);

    const auto all = audio()->getEvents();
    // Guards the two indexed reads. Their order matters: a stop after the opening voice would cut
    // it off.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].kind, AudioEvent::Kind::StopAllEffects);
    EXPECT_EQ(all[1].kind, AudioEvent::Kind::PlayEffect);
    EXPECT_EQ(all[1].file, "tap accoding to the order.mp3");

    at(5.0);
    // The one sound counted is the opening voice itself.
    EXPECT_EQ(playsSince(t0).size(), 1u) << "nothing more before the first squeak";
    ASSERT_NE(game->getKeyListener(), nullptr);
    EXPECT_FALSE(game->getKeyListener()->isEnabled());
    backKey();
    // Gives a reaction to the key time to appear before the absence of a queued scene is checked.
    frames(2);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    EXPECT_EQ(screen<phase_9>(), game);
}

// Every mouse loses its legs and the other outfits and wears its own, by slot alpha.
TEST_F(HammerSceneTest, EachMouseWearsItsOwnOutfit) {
    writeMouse();
    open();
    // Indexed by mouse number minus one. Mouse 4 wears a cloth without sleeves, so every sleeve
    // slot must be transparent on it.
    const std::vector<std::set<std::string>> worn = {
        {"cloth_3", "sleeve_L_3", "sleeve_R_3"},
        {"cloth_1", "sleeve_L_1", "sleeve_R_1"},
        {"cloth_4", "sleeve_L_4", "sleeve_R_4"},
        {"cloth_2"},
    };
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("mouse " + std::to_string(k));
        skel::SkeletonAnimation* mouse = game->getMouse(k);
        ASSERT_TRUE(mouse->hasSkeleton());
        // The body must stay opaque, which shows that only chosen slots are hidden and not the
        // whole skeleton.
        EXPECT_FLOAT_EQ(mouse->findSlot("body")->color.a, 1.0f);
        for (const std::string& slot : hammer_test::clothesSlots()) {
            SCOPED_TRACE(slot);
            EXPECT_FLOAT_EQ(mouse->findSlot(slot)->color.a, worn[k - 1].count(slot) ? 1.0f : 0.0f);
        }
        skel::TrackEntry* entry = mouse->getCurrent(1);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getAnimation().getName(), "Up_Down");
        // The pop-up animation plays once per start and does not repeat by itself.
        EXPECT_FALSE(entry->getLoop());
    }
}

// Without the skeleton files, or with a skeleton that lacks the clothes slots, the scene is
// built all the same and a round is played by the tap targets alone.
TEST_F(HammerSceneTest, MissingSkeletonOrSlotsLeaveTheGamePlayable) {
    // The pass without files has to come first, as the second pass writes them.
    for (bool files : {false, true}) {
        SCOPED_TRACE(files ? "skeleton without the clothes slots" : "no skeleton files");
        if (files) writeMouse({});
        ASSERT_NE(open(), nullptr);
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(game->getMouse(k)->hasSkeleton(), files);
        playRound(hammer_test::kOrders[0][0]);
        EXPECT_EQ(game->getMissCount(), 0);
        // Four hits at a quarter of the bar each make 100.
        EXPECT_FLOAT_EQ(game->getProgressBar()->getPercentage(), 100);
        untilHammerIdle();
        // Long enough for the finished round to be wound up, which moves the first set's counter
        // on to round 2.
        advance(3.5);
        EXPECT_EQ(game->getRoundCounter(1), 2);
        game = nullptr;
        director()->replaceScene(eng::Scene::create());
        // Lets the director carry out the switch, so the next pass opens the game from an empty
        // scene.
        frames(2);
    }
}

// A tap counts by the target's box: on the mouse's picture beside the target it does
// nothing, on the target beside the picture it hits.
TEST_F(HammerSceneTest, ATapCountsByTheTargetNotByTheMousePicture) {
    writeMouse();
    open();
    untilArmed();
    const eng::Rect mouse = game->getMouse(1)->getBoundingBox();
    const eng::Rect target = game->getTapTarget(1)->getBoundingBox();
    ASSERT_EQ(target.size, eng::Size(170, 170));
    // The target stands at y 649 and is 170 high, so y 470, which is 179 lower, falls outside its
    // box.
    const eng::Vec2 onMouseOnly(688, 470);
    ASSERT_TRUE(mouse.containsPoint(onMouseOnly));
    ASSERT_FALSE(target.containsPoint(onMouseOnly));
    const eng::Vec2 onTargetOnly(689, 720);
    ASSERT_FALSE(mouse.containsPoint(onTargetOnly));
    ASSERT_TRUE(target.containsPoint(onTargetOnly));

    tapAt(game, onMouseOnly);
    EXPECT_FALSE(hammerBusy());
    // Step 1 still waits, so the ignored tap was not counted as a hit; the tap on the target then
    // moves it to 2.
    EXPECT_EQ(game->currentStep(), 1);
    tapAt(game, onTargetOnly);
    EXPECT_TRUE(hammerBusy());
    EXPECT_EQ(game->currentStep(), 2);
}

// The level button: the click and its bounce, the dispatcher off, every timer of the game
// cancelled, sounds left playing; 0.3 s later the interstitial and a 0.1 s fade to the level
// select. Nothing of the game is left.
TEST_F(HammerSceneTest, TheLevelButtonLeavesForTheLevelSelect) {
    open();
    at(5.5);  // the first squeak has played, three are still to come
    // Taken before the tap, so that the sounds and calls it causes fall inside the "since"
    // queries.
    const double tTap = now();
    tapNode(game->getLevelButton());
    const auto plays = playsSince(tTap);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, "other button.mp3");
    // Has to be checked before the level select is built, because that build stops all sounds.
    EXPECT_TRUE(stopAllsSince(tTap).empty()) << "the level select stops the sounds";
    EXPECT_FALSE(dispatcherOn());
    EXPECT_TRUE(game->getLevelButton()->getNumberOfRunningActions() > 0);

    ASSERT_TRUE(
        stepUntil([this] { return dynamic_cast<eng::TransitionFade*>(running()) != nullptr; }, 1));
    // The fade is allowed a frame more than the ad below, as a replaced scene only starts running
    // on a later frame.
    EXPECT_NEAR(now() - tTap, 0.3, 2.5 * kFrame);
    EXPECT_DOUBLE_EQ(dynamic_cast<eng::TransitionFade*>(running())->getDuration(), 0.1);
    const auto ads = callsOf("showInterstitialAd");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_NEAR(ads[0].time - tTap, 0.3, 1.5 * kFrame);
    // The squeaks still due at 5.5 s never sound, which shows that their timers were cancelled.
    EXPECT_TRUE(squeaksSince(tTap).empty());
    // The fade's end destroys the game, so the pointer is dropped before the transition is run
    // out.
    game = nullptr;
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Level_screen>(), nullptr);
    expectOnlyRunningSceneAlive();
}

}  // namespace
