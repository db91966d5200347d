#include <string>
#include <vector>

#include "CupcakeKit.h"
#include "engine/render/ParticleSystem.h"

namespace {

using namespace cupcake_test;
using eng::AudioEvent;

class CupCakeBatterTest : public CupcakeFixture {
protected:
    void expectAt(const eng::Node* node, float x, float y) {
        EXPECT_NEAR(node->getPositionX(), x, 1e-3);
        EXPECT_NEAR(node->getPositionY(), y, 1e-3);
    }
    // Which batter layers (5 to 11) show now.
    std::vector<int> shownBatter() const {
        std::vector<int> out;
        for (int k = 5; k <= 11; ++k)
            if (view->getBowlLayer(k)->getOpacity() == 255) out.push_back(k);
        return out;
    }
};

// Flour, sugar and water: each pours for its time under a 3 s lock, then the next tool
// comes with its voice, and that tool's 0.7 s lock ends the pour's lock early.
TEST_F(CupCakeBatterTest, FlourSugarAndWaterPourThenTheNextToolComes) {
    struct Row {
        int tool;
        double pours;       // from the drop to the completion
        int bowlLayer;      // what grows in the bowl
        float grown;        // its scale at the end
        double grownAt;     // from the drop
        const char* sound;  // at the drop, or 0.5 s later for the water
        const char* nextVoice;
    };
    const Row rows[] = {
        {kFlour, 2.0, kDryHeap, 0.6f, 2.5, "Flour Pour in Bowl.mp3",
         "add some sugar into the bowl.mp3"},
        {kSugar, 1.0, kDryHeap, 0.8f, 2.0, "Flour Pour in Bowl.mp3", nullptr},
        {kJug, 1.5, kWater, 1.0f, 1.5, "Water pour.mp3",
         "pick the egg and crack it into a bowl.mp3"},
    };
    open();
    untilFirstTool();
    for (const Row& r : rows) {
        SCOPED_TRACE("tool " + std::to_string(r.tool));
        eng::Sprite* tool = view->getTool(r.tool);
        const bool pours = r.tool != kJug;
        eng::Sprite* pour = r.tool == kFlour   ? view->getFlourPour()
                            : r.tool == kSugar ? view->getSugarPour()
                                               : view->getJugPour();
        const size_t before = playCount();
        dragToBowl(r.tool);
        const double drop = now();
        EXPECT_EQ(view->getHeldTool(), -1);
        EXPECT_EQ(tool->getOpacity(), 0);
        EXPECT_EQ(pour->getOpacity(), 255);
        if (pours) {
            EXPECT_EQ(tool->getPosition(), pour->getPosition());
            EXPECT_TRUE((r.tool == kFlour ? view->getFlourParticle() : view->getSugarParticle())
                            ->isActive());
            EXPECT_EQ(playedSince(before),
                      (std::vector<std::string>{"Tap button.mp3", "put sound.mp3", r.sound}));
        } else {
            expectAt(tool, kParking.x, kParking.y);
        }
        EXPECT_EQ(view->getHintMarker1()->getPositionX(), kParking.x);
        EXPECT_FALSE(dispatcherOn());
        touchEnd(0, 0, 0);  // lost: touch is off

        advance(r.pours + 2 * frame());
        ASSERT_TRUE(view->isToolDone(r.tool));
        const double done = firstPlay("tool entry.mp3", drop);
        EXPECT_NEAR(done - drop, r.pours, 1.5 * frame());
        EXPECT_NEAR(firstPlay("PARTICLE 1.mp3", drop) - done, 0, 1.5 * frame());
        if (r.nextVoice) {
            EXPECT_NEAR(firstPlay(r.nextVoice, drop), done, 1e-9);
        }
        if (pours) {
            EXPECT_EQ(pour->getOpacity(), 0);
            EXPECT_EQ(tool->getOpacity(), 255);
            EXPECT_FALSE((r.tool == kFlour ? view->getFlourParticle() : view->getSugarParticle())
                             ->isActive());
        } else {
            EXPECT_NEAR(firstPlay(r.sound, drop) - drop, 0.5, 1.5 * frame());
            EXPECT_EQ(pictureOf(pour), "Cupcake_Jug_6.png");
            EXPECT_EQ(view->getWaterFlow()->getOpacity(), 0);
            EXPECT_TRUE(view->getLevelButton()->isVisible());
        }
        untilTouchOn();
        EXPECT_NEAR(now() - done, 0.7, 2.5 * frame());
        if (now() < drop + r.grownAt + frame()) advance(drop + r.grownAt + frame() - now());
        EXPECT_FLOAT_EQ(view->getBowlLayer(r.bowlLayer)->getScale(), r.grown);
        // Sent 1500 to the right from where it was let go, not from home.
        untilIdle(tool);
        EXPECT_NEAR(tool->getPositionX(), (pours ? pour->getPositionX() : kParking.x) + 1500, 1e-3);
        untilIdle(view->getTool(r.tool + 1));
    }
}

// The drop is the tool's box meeting the marker's, not the finger reaching the point.
TEST_F(CupCakeBatterTest, AToolDropsWhenItsBoxMeetsTheMarkersBox) {
    open();
    untilFirstTool();
    touchNode(view->getTool(kFlour));
    moveAt(eng::Vec2(kDropPoint.x + 95, kDropPoint.y));  // boxes 100 and at most 80 apart
    EXPECT_EQ(view->getHeldTool(), kFlour);
    moveAt(eng::Vec2(kDropPoint.x + 80, kDropPoint.y));
    EXPECT_EQ(view->getHeldTool(), -1);
    EXPECT_EQ(view->getFlourPour()->getOpacity(), 255);
}

// The egg drops without a lock; two taps crack it, the second brings the yolk and the
// mixer; a third is impossible.
TEST_F(CupCakeBatterTest, TheEggIsCrackedByTwoTapsThenTheMixerComes) {
    open();
    playToEgg();
    dragToBowl(kEgg);
    EXPECT_TRUE(dispatcherOn());
    eng::Sprite* egg = view->getEggPicture();
    EXPECT_EQ(egg->getOpacity(), 255);
    EXPECT_EQ(view->getHintHand()->getPosition(), egg->getPosition());
    touchEnd(0, 0, 0);
    frames(1);

    const size_t first = playCount();
    tapNode(egg);
    EXPECT_EQ(playedSince(first), (std::vector<std::string>{"Tap button.mp3", "Egg Crack.mp3"}));
    EXPECT_EQ(egg->getTag(), 2);
    tapNode(egg);  // inside the 0.5 s lock: lost
    EXPECT_EQ(egg->getTag(), 2);
    advance(0.2 + frame());
    EXPECT_EQ(pictureOf(egg), "Cupcake_EGG_2.png");
    untilTouchOn();

    const double second = now();
    const size_t secondMark = playCount();
    tapNode(egg);
    EXPECT_EQ(egg->getOpacity(), 254);
    EXPECT_EQ(view->getHintHand()->getPositionX(), kParking.x);
    EXPECT_EQ(playedSince(secondMark), std::vector<std::string>{"Tap button.mp3"});
    advance(0.2 + frame());
    EXPECT_EQ(pictureOf(egg), "Cupcake_EGG_3.png");
    advance(0.2);
    EXPECT_EQ(pictureOf(egg), "Cupcake_EGG_4.png");
    EXPECT_NEAR(firstPlay("Egg Yolk Fall in Bowl.mp3", second) - second, 0.4, 1.5 * frame());
    EXPECT_NEAR(firstPlay("tool entry.mp3", second) - second, 0.4, 1.5 * frame());
    advance(0.1 + frame());
    EXPECT_EQ(view->getBowlLayer(kYolk)->getOpacity(), 255);
    untilIdle(egg);
    EXPECT_NEAR(egg->getPositionX(), kEggPicture.x + 1500, 1e-3);
    untilTouchOn();
    const size_t plays = playCount();
    tapNode(egg);
    EXPECT_EQ(playCount(), plays);
    EXPECT_EQ(egg->getTag(), 3);
}

// A stroke counts only on the mixer, strictly above y 479.84, and not within 1 s of the
// last counted one; the mixer never leaves x 440 to 675.
TEST_F(CupCakeBatterTest, AStrokeCountsOnlyOnTheMixerAboveTheLineAndOncePerSecond) {
    open();
    playToMixer();
    eng::Sprite* mixer = view->getStirringMixer();
    EXPECT_EQ(mixer->getOpacity(), 255);
    const eng::Vec2 home = mixer->getPosition();
    // The lower half does not take it.
    downAt(eng::Vec2(home.x, home.y - 20));
    EXPECT_EQ(view->getHeldTool(), -1);
    upAt(eng::Vec2(home.x, home.y - 20));
    downAt(mixerGrip());
    EXPECT_EQ(view->getHeldTool(), kStirring);
    EXPECT_EQ(view->getHintHand()->getPositionX(), kParking.x);

    struct Case {
        const char* what;
        double wait;
        float x, y;
        int tag;  // the mixer's count afterwards
    };
    const Case cases[] = {
        {"on the line", 0, home.x + 10, 479.84f, 1},
        {"above the mixer", 0, home.x + 10, home.y + kMixerH / 2 + 5, 1},
        {"above the line", 0, home.x - 10, 480, 2},
        {"within the rest", 0.5, home.x + 10, 500, 2},
        {"after the rest", 0.5 + frame(), home.x - 10, 500, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.wait > 0) advance(c.wait);
        moveAt(eng::Vec2(c.x, c.y));
        EXPECT_EQ(mixer->getTag(), c.tag);
        EXPECT_FLOAT_EQ(mixer->getPositionY(), home.y);
    }
    EXPECT_EQ(effectsOf("Stir in.mp3").size(), 2u);
    for (float x : {100.0f, 900.0f, 500.0f}) {
        moveAt(eng::Vec2(x, 500));
        EXPECT_FLOAT_EQ(mixer->getPositionX(), x < 440 ? 440 : x > 675 ? 675 : x);
    }

    // Lifting the finger only re-arms the stirring hint; it must be taken again.
    upAt(eng::Vec2(500, 500));
    EXPECT_EQ(view->getHeldTool(), -1);
    EXPECT_NEAR(view->getHintHand()->getPositionX(), mixer->getPositionX(), 1e-3);
    EXPECT_NEAR(view->getHintHand()->getPositionY(), mixer->getPositionY() + 50, 1e-3);
    advance(1.1);
    downAt(eng::Vec2(200, 200));
    moveAt(eng::Vec2(500, 500));
    EXPECT_EQ(mixer->getTag(), 3);
}

// Strokes 1 to 8 move the batter through its pictures (5 and 7 change none but still count
// and rest); the ninth sends the mixer away and the mould stage starts 1.3 s later.
TEST_F(CupCakeBatterTest, NineStrokesMoveTheBatterThroughItsPicturesToTheMouldStage) {
    open();
    playToMixer();
    EXPECT_EQ(view->getBowlLayer(kYolk)->getOpacity(), 255);
    downAt(mixerGrip());
    const std::vector<std::vector<int>> shown = {
        {7}, {8}, {9}, {10}, {10}, {11}, {11}, {5},
    };
    for (size_t n = 0; n < shown.size(); ++n) {
        SCOPED_TRACE("stroke " + std::to_string(n + 1));
        strokes(1);
        EXPECT_EQ(view->getStirringMixer()->getTag(), static_cast<int>(n) + 2);
        EXPECT_EQ(view->getStirringMixer()->getNumberOfRunningActions(), 1u);  // the rest
        advance(0.8 + frame());
        EXPECT_EQ(shownBatter(), shown[n]);
    }
    EXPECT_EQ(effectsOf("Stir in.mp3").size(), 8u);
    untilIdle(view->getStirringMixer());
    const eng::Vec2 grip = mixerGrip();
    moveAt(eng::Vec2(grip.x + 20, grip.y));
    const double last = now();
    EXPECT_EQ(view->getHeldTool(), -1);
    EXPECT_TRUE(view->getLevelButton()->isVisible());
    EXPECT_FALSE(dispatcherOn());
    advance(0.8 + frame());
    EXPECT_EQ(pictureOf(view->getStirringMixer()), "Cupcake_Mixer_2.png");
    const size_t atPlate = playCount();
    advance(0.5 + frame());
    const double plate = firstPlay("choose the color of the mold for the cupcake.mp3", last);
    EXPECT_NEAR(plate - last, 1.3, 2.5 * frame());
    EXPECT_EQ(playedSince(atPlate),
              (std::vector<std::string>{"PARTICLE 1.mp3", "tool exit.mp3", "tool entry.mp3",
                                        "choose the color of the mold for the cupcake.mp3",
                                        "tool exit.mp3"}));
    untilTouchOn();
    EXPECT_NEAR(now() - plate, 1.5, 2.5 * frame());  // the plate's lock replaced the 5 s one
}

}  // namespace
