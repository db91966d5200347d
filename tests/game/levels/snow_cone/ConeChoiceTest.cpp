/*
 * Plays the cone choice scene with injected touches and a stepped clock: paging through the cones,
 * choosing one, four spoonfuls of ice, then the next button. The helpers stack: openScene starts a
 * fresh scene, chooseCone waits out the opening voice and taps a cone, readyToFill waits until the
 * spoon can be taken, and spoonful picks it up, drops it and waits. They share the scene pointer s
 * and the global Choise_Corn, so a test that opens several scenes resets the snow cone state for
 * each. Checks read the state at chosen moments, so the advances within a test add up to one
 * timeline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConeChainKit.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/image/Texture2D.h"
#include "engine/render/ParticleSystem.h"
#include "levels/snow_cone/Phase4_Part2.h"
#include "levels/snow_cone/Phase4_Part3.h"
#include "toolkit/AssetName.h"
#include "toolkit/HintAnimation.h"

namespace {

using cone::kFrame;

// One and a half frames, 0.025 s: a timed step takes effect in a frame, so it can land up to a
// frame away from its nominal time.
constexpr double kNear = 1.5 / 60;
// All twelve cones lie in these two slots from the start, odd ones in A and even ones in B;
// turning a page changes only which pair is opaque. Cone 7, for example, waits in slot A with
// cones 1, 3 and 5.
const eng::Vec2 kSlotA(234, 512);
const eng::Vec2 kSlotB(534, 512);
const eng::Vec2 kParked(100000, 100000);
// A release here drops the spoon's centre on (282, 742), inside the drop rectangle.
const eng::Vec2 kOverTheCone(402, 840);

class ConeChoiceTest : public cone::ChainFixture {
protected:
    // May be called again within a test; s then points at the new scene, and pointers kept from
    // the previous one must not be used.
    Phase4_Part2* openScene() {
        s = open<Phase4_Part2>();
        return s;
    }
    // The pointer is dropped before the base fixture clears the layer and takes the rest down, so
    // nothing here refers to a scene that is going away.
    void TearDown() override {
        s = nullptr;
        ChainFixture::TearDown();
    }

    // This scene locks touch by disabling its own listener (TouchLock::Listener), so the listener
    // is read here and not the dispatcher, which stays enabled during a lock.
    bool touchOn() const { return s->getTouchListener()->isEnabled(); }
    std::vector<int> shownCones() const { return shownItems(s->getPanel()); }
    void tapNext() { tapArrow(s->getPanel(), true); }
    void tapPrevious() { tapArrow(s->getPanel(), false); }
    // From the opening: past the voice's lock, pages to cone k, taps it.
    void chooseCone(int k) {
        // The voice starts at 1 s and locks touch for 2 s, so 3.1 s is just past the lock. Paging
        // is counted from the first page, so the scene must still show cones 1 and 2.
        advance(3.1);
        pageToAndTap(s->getPanel(), k);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(Choise_Corn, k);
    }
    // The cone chosen and the spoon at rest with its tag, touch back.
    void readyToFill(int k = 1) {
        openScene();
        chooseCone(k);
        // Counted from the choice, the spoon gets its tag at 2.0 s and comes to rest at 2.5 s. It
        // needs both before it can be taken, and 2.6 s is past both.
        advance(2.6);
        ASSERT_EQ(s->getSpoon()->getTag(), Phase4_Part2::kSpoonReady);
        ASSERT_EQ(s->getSpoon()->getNumberOfRunningActions(), 0u);
    }
    // Picks the spoon up at home and drops it at `release`; the pour's 3 s lock is waited.
    void spoonful(const eng::Vec2& release = kOverTheCone) {
        // The pick-up puts the spoon at home + (50, 50); only the move sets it to the touch point
        // + (-120, -98). Without the move the release would be judged near home and not over the
        // cone.
        beginAt(Phase4_Part2::spoonHome());
        moveTo(release);
        endAt(release);
        advance(3.1);
    }

    // Borrowed from the running scene, not owned.
    Phase4_Part2* s = nullptr;
};

// Covers the state right after opening, before the voice at 1 s: the first page shown, the pour
// emitter idle, the next button transparent and the tools waiting out of sight.
TEST_F(ConeChoiceTest, TheSceneOpensOnConesOneAndTwoWithTheToolsOffScreen) {
    openScene();
    ASSERT_NE(s, nullptr);
    const auto screens = callsOf("sendScreen");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].args, "[\"NibbleMidwayFeast : Phase4_Part2\"]");
    EXPECT_EQ(s->getTouchLock(), BaseScreen::TouchLock::Listener);
    EXPECT_EQ(shownCones(), (std::vector<int>{1, 2}));
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE("cone " + std::to_string(k));
        EXPECT_EQ(s->getCone(k)->getPosition(), k % 2 ? kSlotA : kSlotB);
        EXPECT_FLOAT_EQ(s->getCone(k)->getScale(), 0.8f);
        EXPECT_EQ(s->getConeFront(k)->getOpacity(), s->getCone(k)->getOpacity());
        EXPECT_EQ(s->getConeFront(k)->getLocalZOrder(), 2);
    }
    EXPECT_EQ(s->getPanel().nextArrow()->getOpacity(), 255);
    EXPECT_EQ(s->getPanel().previousArrow()->getOpacity(), 100);
    EXPECT_EQ(s->getLevelButton()->getLocalZOrder(), 5);
    EXPECT_EQ(s->getLevelButton()->getPosition(), eng::Vec2(60, 950 + 2.6f * 44));
    ASSERT_NE(s->getHint(), nullptr);
    EXPECT_EQ(s->getHint()->getLocalZOrder(), 5);
    EXPECT_EQ(s->getHint()->roundMarker->getColor(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    // The layer is squeezed vertically, so a layer point and a view point differ by more than a
    // flipped y. Input therefore goes through the kit's viewAt, which converts by way of the
    // layer.
    EXPECT_FLOAT_EQ(s->getScaleY(), 0.8f);
    EXPECT_FALSE(s->isScheduled(schedule_selector(Phase4_Part2::update)));

    // The emitter exists from the start and is hidden by scale 0 as well as being inactive; a pour
    // has to change both.
    EXPECT_FLOAT_EQ(s->getPourEmitter()->getScale(), 0);
    EXPECT_FALSE(s->getPourEmitter()->isActive());
    EXPECT_EQ(s->getSpoonLoad()->getOpacity(), 255);
    frames(2);
    for (eng::Sprite* tool : {s->getBowl(), s->getSpoon()}) {
        EXPECT_GT(tool->getPositionX(), 768);
        EXPECT_FALSE(tool->isVisible());
    }
}

// A touch in the first second is taken; the voice at 1 s locks touch for 2 s.
TEST_F(ConeChoiceTest, TheNarrationLocksTouchFromOneToThreeSeconds) {
    openScene();
    advance(0.5);
    tapNext();
    EXPECT_EQ(shownCones(), (std::vector<int>{3, 4}));
    // Now at 1.1 s. The page turn at 0.5 s locked touch only until about 1.0 s, so the lock seen
    // here is the voice's.
    advance(0.6);
    EXPECT_NEAR(playedAt("Select a nice cone.mp3"), 1.0, kNear);
    EXPECT_EQ(s->getVoiceId(), lastIdOf("Select a nice cone.mp3"));
    EXPECT_FALSE(touchOn());
    tapNext();
    EXPECT_EQ(shownCones(), (std::vector<int>{3, 4}));
    // From 1.1 s to 2.95 s, just short of the end of the lock at 3.0 s; the next 0.1 s crosses it.
    advance(1.85);
    EXPECT_FALSE(touchOn());
    advance(0.1);
    EXPECT_TRUE(touchOn());
    tapNext();
    EXPECT_EQ(shownCones(), (std::vector<int>{5, 6}));
}

// Six pages of two cones; a dimmed arrow does nothing and plays nothing.
TEST_F(ConeChoiceTest, TheArrowsPageThroughSixPagesAndDimAtTheEnds) {
    struct Step {
        bool forward;
        std::vector<int> shown;
        int nextOpacity, previousOpacity;
        bool turns;
    };
    // The walk goes from the first page to the last and back, with one refused tap at each end:
    // the first step taps back on page one and the seventh taps forward on page six. Both expect
    // the same pair as before and turns set to false.
    const Step steps[] = {
        {false, {1, 2}, 255, 100, false},  {true, {3, 4}, 255, 255, true},
        {true, {5, 6}, 255, 255, true},    {true, {7, 8}, 255, 255, true},
        {true, {9, 10}, 255, 255, true},   {true, {11, 12}, 100, 255, true},
        {true, {11, 12}, 100, 255, false}, {false, {9, 10}, 255, 255, true},
        {false, {7, 8}, 255, 255, true},   {false, {5, 6}, 255, 255, true},
        {false, {3, 4}, 255, 255, true},   {false, {1, 2}, 255, 100, true},
    };
    openScene();
    advance(3.1);
    int step = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE("step " + std::to_string(step++));
        // The log keeps growing over the steps, so each step compares with the count taken just
        // before its tap.
        const size_t clicks = playsOf("other button.mp3");
        st.forward ? tapNext() : tapPrevious();
        EXPECT_EQ(shownCones(), st.shown);
        for (int k : st.shown) EXPECT_EQ(s->getConeFront(k)->getOpacity(), 255);
        EXPECT_EQ(s->getPanel().nextArrow()->getOpacity(), st.nextOpacity);
        EXPECT_EQ(s->getPanel().previousArrow()->getOpacity(), st.previousOpacity);
        EXPECT_EQ(playsOf("other button.mp3"), clicks + (st.turns ? 1 : 0));
        EXPECT_EQ(touchOn(), !st.turns);
        if (st.turns) {
            eng::Sprite* arrow =
                st.forward ? s->getPanel().nextArrow() : s->getPanel().previousArrow();
            advance(0.2);
            EXPECT_NEAR(arrow->getScale(), 0.9f, 0.01f);
            advance(0.3);
            EXPECT_FLOAT_EQ(arrow->getScale(), 1.0f);
            // At 0.5 s the arrow's squash is over but the lock is not; it takes one more frame to
            // release touch.
            EXPECT_FALSE(touchOn());
            frames(1);
            EXPECT_TRUE(touchOn()) << "0.5 s lock";
        }
    }
}

// The cone is the one shown in the tapped slot; it moves to its place, the others park, the
// arrows leave, bowl and spoon slide in, and the fill narration replaces the cone narration.
TEST_F(ConeChoiceTest, ATappedConeIsChosenAndTheToolsComeIn) {
    struct Case {
        int cone;
        eng::Vec2 levels[4];  // the group's fill points
    };
    const Case cases[] = {
        {1, {{177, 256}, {168, 360}, {170, 411}, {170, 453}}},
        {6, {{175, 235}, {168, 330}, {168, 359}, {173, 411}}},
        {12, {{191, 242}, {184, 334}, {187, 380}, {182, 432}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cone " + std::to_string(c.cone));
        // The choice is global and would outlive the previous case's scene.
        resetSnowConeState();
        openScene();
        chooseCone(c.cone);
        const double t = now();
        const unsigned narration = lastIdOf("Select a nice cone.mp3");
        EXPECT_NEAR(playedAt("Tap button.mp3", t), t, kNear);
        EXPECT_FALSE(touchOn());
        eng::Sprite* chosen = s->getCone(c.cone);
        // The drop from 255 to 250 can hardly be seen, but it takes the cones out of play, the
        // chosen one included, since only a cone at 255 counts as shown.
        for (int k = 1; k <= 12; ++k) {
            EXPECT_EQ(s->getCone(k)->getOpacity(), 250);
            if (k != c.cone) {
                EXPECT_EQ(s->getCone(k)->getPosition(), kParked);
            }
        }
        // The fill levels are children of the chosen cone, so their points are in the cone's own
        // space and they follow it as it moves and grows. All four start transparent, and a
        // counter of 1 means that level 1 is filled next.
        for (int i = 1; i <= 4; ++i) {
            eng::Sprite* level = s->getIceLevel(i);
            ASSERT_NE(level, nullptr);
            EXPECT_EQ(level->getParent(), chosen);
            EXPECT_EQ(level->getPosition(), c.levels[i - 1]);
            EXPECT_EQ(level->getOpacity(), 0);
            EXPECT_EQ(level->getLocalZOrder(), 0);
        }
        EXPECT_EQ(s->getFillCounter(), 1);

        // From here the times since the choice are about 0.5 s (cone at the centre, full size),
        // 1.5 s (cone at its filling place, spoon not yet tagged), 2.0 s (tag set, voices swapped,
        // touch back) and 2.5 s (bowl and spoon at rest).
        advance(0.5 + kFrame);
        EXPECT_EQ(chosen->getPosition(), eng::Vec2(384, 512));
        EXPECT_FLOAT_EQ(chosen->getScale(), 1.0f);
        EXPECT_LT(s->getPanel().nextArrow()->getPositionX(), 0);
        EXPECT_GT(s->getPanel().previousArrow()->getPositionX(), 768);
        advance(1.0);
        EXPECT_EQ(chosen->getPosition(), eng::Vec2(170, 548));
        EXPECT_EQ(s->getSpoon()->getTag(), eng::Node::INVALID_TAG);
        advance(0.5);
        EXPECT_EQ(s->getSpoon()->getTag(), Phase4_Part2::kSpoonReady);
        EXPECT_TRUE(touchOn());
        EXPECT_NEAR(stopTimeOf(narration), t + 2.0, kNear);
        EXPECT_NEAR(playedAt("Fill it with the crushed ice.mp3", t), t + 2.0, kNear);
        EXPECT_EQ(s->getVoiceId(), lastIdOf("Fill it with the crushed ice.mp3"));
        advance(0.5);
        EXPECT_EQ(s->getBowl()->getPosition(), eng::Vec2(485, 481));
        EXPECT_EQ(s->getSpoon()->getPosition(), Phase4_Part2::spoonHome());
        EXPECT_TRUE(s->getSpoon()->isVisible());

        // No second choice: every cone is at 250 now.
        tapAt(c.cone % 2 ? kSlotB : kSlotA);
        EXPECT_EQ(Choise_Corn, c.cone);
    }
}

// The spoon is first taken 2.5 s after the choice, when its tag has changed and it has come
// to rest; while moving home it cannot be taken.
TEST_F(ConeChoiceTest, TheSpoonIsTakenOnlyAtRestWithItsTag) {
    openScene();
    chooseCone(1);
    advance(2.2);
    ASSERT_EQ(s->getSpoon()->getTag(), Phase4_Part2::kSpoonReady);
    // At 2.2 s the tag is already set but the slide lasts until 2.5 s, so this tap is refused for
    // the movement alone.
    tapAt(s->getSpoon()->getPosition());
    EXPECT_FALSE(s->isSpoonInHand()) << "still sliding in";
    advance(0.4);

    beginAt(Phase4_Part2::spoonHome());
    EXPECT_TRUE(s->isSpoonInHand());
    EXPECT_EQ(s->getSpoonLive(), 1);
    EXPECT_FALSE(s->getLevelButton()->isVisible());
    EXPECT_EQ(s->getSpoon()->getLocalZOrder(), 20);
    EXPECT_EQ(s->getSpoon()->getPosition(), Phase4_Part2::spoonHome() + eng::Vec2(50, 50));
    // Searching from now() keeps the click of the cone choice from being taken for this one.
    EXPECT_NEAR(playedAt("Tap button.mp3", now()), now(), kNear);
    eng::Sprite* marker = s->getHint()->roundMarker;
    EXPECT_EQ(marker->getPosition(), eng::Vec2(243, 713));
    EXPECT_TRUE(marker->isVisible());
    advance(0.15);
    EXPECT_EQ(marker->getOpacity(), 255);

    moveTo(eng::Vec2(500, 300));
    // (500, 300) + (-120, -98) gives (380, 202). A distance is compared because the point went to
    // view coordinates and back in floats.
    EXPECT_LT(s->getSpoon()->getPosition().distance(eng::Vec2(380, 202)), 1e-3);
    endAt(eng::Vec2(500, 300));
    EXPECT_FALSE(s->isSpoonInHand());
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    EXPECT_EQ(playsOf("Tool back.mp3"), 1u);
    EXPECT_EQ(marker->getOpacity(), 0);
    EXPECT_EQ(s->getFillCounter(), 1);
    advance(0.1);
    tapAt(s->getSpoon()->getPosition());
    EXPECT_FALSE(s->isSpoonInHand()) << "moving home";
    advance(0.15);
    EXPECT_EQ(s->getSpoon()->getPosition(), Phase4_Part2::spoonHome());
    EXPECT_TRUE(touchOn()) << "a miss locks nothing";
}

// The spoon's box (120 x 60) need only touch the drop rectangle's edge.
TEST_F(ConeChoiceTest, ADropOnTheRectanglesEdgeCounts) {
    struct Case {
        float spoonRight;  // the spoon box's right edge
        bool pours;
    };
    // For a right edge of 232 the centre is 60 further left, at 172, and the touch 120 right of
    // that, at 292. The second case stops half a unit short. No log is cleared in the loop, so the
    // pouring case, which needs a count of 0, comes before the miss.
    const Case cases[] = {{232.0f, true}, {231.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spoonRight);
        resetSnowConeState();
        readyToFill();
        // The spoon stands at the touch point + (-120, -98).
        const eng::Vec2 release(c.spoonRight - 60 + 120, 742 + 98);
        beginAt(Phase4_Part2::spoonHome());
        moveTo(release);
        endAt(release);
        EXPECT_EQ(playsOf("Tool back.mp3"), c.pours ? 0u : 1u);
        EXPECT_EQ(touchOn(), !c.pours);
        // The count changes at 1.6 s, with the refill, not at the release.
        advance(1.7);
        EXPECT_EQ(s->getFillCounter(), c.pours ? 2 : 1);
    }
}

// One spoonful, as timed from the release: the pour, the refill from the bowl and the count.
TEST_F(ConeChoiceTest, ASpoonfulPoursRefillsAndCounts) {
    readyToFill();
    // Leaves only this spoonful's sounds, so index 0 below is its first play.
    audio()->clearEvents();
    beginAt(Phase4_Part2::spoonHome());
    moveTo(kOverTheCone);
    const double t = now();
    endAt(kOverTheCone);
    EXPECT_FALSE(touchOn());
    // Read before the refill at 1.6 s swaps the picture and lowers the ice by 10.
    const eng::Vec2 bowlIceAt = s->getBowlIce()->getPosition();
    // The checks fall at about 0.12, 0.27, 1.27, 1.47, 1.82, 2.02 and 3.22 s after the release,
    // each just past the step it looks at.
    advance(0.1 + kFrame);
    EXPECT_EQ(s->getSpoon()->getPosition(), eng::Vec2(386, 930));
    EXPECT_NEAR(playedAt("Ice Pour in Cup.mp3"), t + 0.1, kNear);
    EXPECT_TRUE(effectsOf("Ice Pour in Cup.mp3")[0].loop);
    advance(0.15);
    EXPECT_FLOAT_EQ(s->getPourEmitter()->getScale(), 1.0f);
    EXPECT_TRUE(s->getPourEmitter()->isActive());
    advance(1.0);
    EXPECT_EQ(s->getIceLevel(1)->getOpacity(), 255) << "faded in over 1.2 s";
    EXPECT_EQ(s->getIceLevel(2)->getOpacity(), 0);
    advance(0.2);
    EXPECT_FLOAT_EQ(s->getPourEmitter()->getScale(), 0);
    EXPECT_FALSE(s->getPourEmitter()->isActive());
    EXPECT_NEAR(stopTimeOf(lastIdOf("Ice Pour in Cup.mp3")), t + 1.38, kNear);
    EXPECT_EQ(s->getSpoonLoad()->getOpacity(), 0);
    advance(0.35);
    EXPECT_EQ(s->getSpoon()->getPosition(), Phase4_Part2::spoonHome());
    EXPECT_EQ(s->getBowlIce()->getTexture()->getPath(), assetDir() + "Bowl_ice1.png");
    EXPECT_EQ(s->getBowlIce()->getPosition(), bowlIceAt - eng::Vec2(0, 10));
    EXPECT_NEAR(playedAt("Scoop in Crushed ice Bowl.mp3"), t + 1.6, kNear);
    EXPECT_FALSE(effectsOf("Scoop in Crushed ice Bowl.mp3")[0].loop);
    EXPECT_EQ(s->getFillCounter(), 2);
    advance(0.2);
    EXPECT_EQ(s->getSpoonLoad()->getOpacity(), 255);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
    advance(1.2);
    EXPECT_TRUE(touchOn()) << "3 s lock";
}

// After the k-th spoonful level k is full and the bowl shows picture k, 10 k lower; the fourth
// fades the next button in, and the spoon is not taken again.
TEST_F(ConeChoiceTest, FourSpoonfulsFillTheConeAndOfferTheNextButton) {
    readyToFill(7);
    // Taken once before the loop, since the drops add up: 10 after the first spoonful, 40 after
    // the fourth.
    const eng::Vec2 bowlIceAt = s->getBowlIce()->getPosition();
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("spoonful " + std::to_string(k));
        spoonful();
        // The counter names the next level to fill, so it runs from 1 to 5, where 5 means that all
        // four are full.
        EXPECT_EQ(s->getFillCounter(), k + 1);
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(s->getIceLevel(i)->getOpacity(), i <= k ? 255 : 0);
        EXPECT_EQ(s->getBowlIce()->getTexture()->getPath(),
                  assetDir() + assetName("Bowl_ice%d.png", k));
        EXPECT_EQ(s->getBowlIce()->getPosition(), bowlIceAt - eng::Vec2(0, 10.0f * k));
    }
    EXPECT_EQ(s->getSpoonLive(), 0);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    beginAt(Phase4_Part2::spoonHome());
    EXPECT_FALSE(s->isSpoonInHand());
    endAt(Phase4_Part2::spoonHome());

    // Only the button is kept, for the tap that starts the transition; s is cleared because
    // nextInto ends with the old scene destroyed.
    eng::Sprite* next = s->getNextButton();
    s = nullptr;
    nextInto<Phase4_Part3>(next);
    EXPECT_EQ(Choise_Corn, 7);
}

// The fourth spoonful's fade takes 0.2 s; until it ends the button takes no tap.
TEST_F(ConeChoiceTest, TheNextButtonCountsOnlyOnceFullyFadedIn) {
    readyToFill();
    for (int k = 1; k <= 3; ++k) spoonful();
    beginAt(Phase4_Part2::spoonHome());
    moveTo(kOverTheCone);
    endAt(kOverTheCone);
    // The fade runs from 1.6 s to 1.8 s, so 1.7 s is halfway, and the later 0.2 s brings the clock
    // to 1.9 s, past its end.
    advance(1.6 + 0.1);
    const uint8_t midway = s->getNextButton()->getOpacity();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 255);
    // The pour's lock still holds; the button's own rule refuses it as well.
    s->EnableTouch();
    tapAt(s->getNextButton()->getPosition());
    EXPECT_EQ(playsOf("other button.mp3"), 0u);
    advance(0.2);
    tapAt(s->getNextButton()->getPosition());
    EXPECT_EQ(playsOf("other button.mp3"), 1u);
}

// A cancelled touch lets the spoon go like a lift: over the cone it pours.
TEST_F(ConeChoiceTest, ACancelledTouchDropsTheSpoon) {
    readyToFill();
    beginAt(Phase4_Part2::spoonHome());
    moveTo(kOverTheCone);
    cancelAt(kOverTheCone);
    EXPECT_FALSE(s->isSpoonInHand());
    EXPECT_TRUE(s->getLevelButton()->isVisible());
    advance(1.7);
    EXPECT_EQ(s->getFillCounter(), 2);
}

}  // namespace
