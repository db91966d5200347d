#include <algorithm>
#include <string>
#include <vector>

#include "CupcakeKit.h"
#include "engine/core/Layer.h"

namespace {

using namespace cupcake_test;
using eng::AudioEvent;

class CupCakePlateTest : public CupcakeFixture {
protected:
    // The point of the tray's space as a layer point.
    eng::Vec2 trayPoint(float x, float y) const {
        return toLayer(view->getTray(), eng::Vec2(x, y));
    }
    eng::Vec2 marker(int n) const {
        return (n == 1 ? view->getHintMarker1() : view->getHintMarker2())->getPosition();
    }
    static eng::Vec2 parked() { return eng::Vec2(kParking.x, kParking.y); }
};

// The last stroke sends the bowl away; the tray with its two cups and the colour panel come
// in, the cups where the tray's picture holds them.
TEST_F(CupCakePlateTest, TheTrayAndTheColourPanelComeInWithTheCupsInsideTheTray) {
    open();
    playToMoulds();
    EXPECT_EQ(view->getTray()->getPosition(), eng::Vec2(602.75f, 250));
    EXPECT_EQ(view->getBottomPanel()->getPosition(), eng::Vec2(149, 297));
    EXPECT_NEAR(view->getBowlLayer(0)->getPositionX(), 513.9f - 1500, 1e-3);
    EXPECT_NEAR(view->getBowlLayer(11)->getPositionX(), 513.9f - 1500, 1e-3);
    // The tray picture is 1024 x 470: its lower-left corner stands at (90.75, 15).
    expectNear(inLayer(view->getCupPart(0, kShadow)), eng::Vec2(90.75f + 387.62f, 15 + 244.64f));
    expectNear(inLayer(view->getCupPart(1, kShadow)), eng::Vec2(90.75f + 624.23f, 15 + 244.64f));
    // The cake stands 48 left of and 50 above the shadow's centre.
    expectNear(inLayer(view->getCupPart(0, kCake)), eng::Vec2(90.75f + 339.62f, 15 + 294.64f));
}

// A colour is taken from the panel, dragged onto a cup without a mould and shown there; the
// panel cup goes home silently and shows again. Hint 5 marks only cups still lacking one.
TEST_F(CupCakePlateTest, AColourDroppedOnACupBecomesItsMould) {
    open();
    playToMoulds();
    const size_t pickMark = playCount();
    touchNode(view->getMouldCup(1));
    eng::Sprite* held = view->getMouldCup(1);
    EXPECT_EQ(view->getHeldMould(), 1);
    EXPECT_EQ(pictureOf(held), "Cupcake_PanelCup_2_move.png");
    EXPECT_EQ(held->getLocalZOrder(), 10);
    expectNear(marker(1), inLayer(view->getCupPart(0, kCake)));
    expectNear(marker(2), inLayer(view->getCupPart(1, kCake)));
    EXPECT_EQ(playedSince(pickMark), std::vector<std::string>{"Tap button.mp3"});

    moveAt(cupCentre(1));
    const size_t dropMark = playCount();
    EXPECT_EQ(view->getHeldMould(), -1);
    EXPECT_TRUE(view->getCupPart(1, kShadow)->isVisible());
    EXPECT_FALSE(view->getCupPart(0, kShadow)->isVisible());
    EXPECT_EQ(pictureOf(view->getCupPart(1, kMouldBack)), "Cupcake_CupPlate_2_0.png");
    EXPECT_EQ(pictureOf(view->getCupPart(1, kMouldFront)), "Cupcake_CupPlate_2_1.png");
    // The praise is asked for; the mould voice, 1.5 s old, still holds the channel.
    EXPECT_EQ(playedSince(pickMark), (std::vector<std::string>{"Tap button.mp3", "put sound.mp3"}));
    EXPECT_EQ(held->getOpacity(), 0);
    EXPECT_EQ(held->getLocalZOrder(), 5);
    upAt(cupCentre(1));  // lost: the way home locks touch
    advance(0.45 + frame());
    EXPECT_EQ(held->getOpacity(), 255);
    EXPECT_EQ(pictureOf(held), "Cupcake_PanelCup_2.png");
    EXPECT_EQ(held->getPosition(), eng::Vec2(97, 444.52f));
    // Silent on the way home; the only sound since is the burst on the cup.
    EXPECT_EQ(playedSince(dropMark), std::vector<std::string>{"PARTICLE 1.mp3"});
    untilTouchOn();

    // The same colour again: the marker now shows only the cup without a mould.
    touchNode(view->getMouldCup(1));
    expectNear(marker(1), inLayer(view->getCupPart(0, kCake)));
    EXPECT_EQ(marker(2), parked());
}

// Where the two shadows overlap, a colour goes to cup 0 first, then to cup 1; a colour on a
// cup that has its mould does nothing and goes home with its sounds when let go.
TEST_F(CupCakePlateTest, OverlappingCupsTakeTheLeftFirstAndAMouldIsNeverChanged) {
    open();
    playToMoulds();
    // The shadows are 260 wide and 236.61 apart: x 505 of the tray lies on both.
    const eng::Vec2 both = trayPoint(505, 250);
    for (int c : {0, 1}) {
        SCOPED_TRACE("drop " + std::to_string(c));
        touchNode(view->getMouldCup(2 + c));
        moveAt(both);
        EXPECT_TRUE(view->getCupPart(c, kShadow)->isVisible());
        EXPECT_EQ(pictureOf(view->getCupPart(c, kMouldFront)),
                  "Cupcake_CupPlate_" + std::to_string(3 + c) + "_1.png");
        upAt(both);
        untilTouchOn();
        if (c == 0) {
            EXPECT_FALSE(view->getCupPart(1, kShadow)->isVisible());
        }
    }
    // Both have their moulds (the bag is on its way): a further colour changes nothing.
    untilIdle(view->getPipingBag());
    touchNode(view->getMouldCup(4));
    moveAt(both);
    EXPECT_EQ(view->getHeldMould(), 4);
    EXPECT_EQ(pictureOf(view->getCupPart(0, kMouldFront)), "Cupcake_CupPlate_3_1.png");
    const size_t liftMark = playCount();
    upAt(both);
    advance(0.45 + frame());
    EXPECT_EQ(playedSince(liftMark), (std::vector<std::string>{"Tool back.mp3", "put sound.mp3"}));
}

// With both moulds on, touch is off for 2 s; 0.5 s later the panel sinks out of view and the
// bag slides in for 1 s to its resting place, where the hand pulses on it.
TEST_F(CupCakePlateTest, BothMouldsSendThePanelDownAndBringTheBag) {
    open();
    playToMoulds();
    dropMould(0, 0);
    frames(1);
    touchNode(view->getMouldCup(0));  // the same colour for both
    moveAt(cupCentre(1));
    const double both = now();
    EXPECT_FALSE(dispatcherOn());
    upAt(cupCentre(1));
    advance(0.5 + 2 * frame());
    EXPECT_NEAR(effectsOf("tool entry.mp3").back().time - both, 0.5, 1.5 * frame());
    advance(1.0);
    EXPECT_NEAR(view->getBottomPanel()->getPositionY(), 297 - 2.6f * 44 - 1000, 1e-3);
    EXPECT_EQ(view->getPipingBag()->getPosition(), eng::Vec2(827.48f, 563.7f));
    EXPECT_EQ(view->getHintHand()->getPosition(), eng::Vec2(827.48f, 563.7f));
    EXPECT_EQ(pictureOf(view->getCupPart(1, kMouldBack)), "Cupcake_CupPlate_1_0.png");
    untilTouchOn();
    EXPECT_NEAR(now() - both, 2.0, 2.5 * frame());
}

// The bag: taken at rest, it follows the finger until its nozzle (the middle of its
// picture's bottom edge, taken into the cup's space) lies on an unfilled cake, where it
// snaps; a tap then pipes that cup. The second cup sends bag and tray away and the oven
// stage starts 2 s after the tap.
TEST_F(CupCakePlateTest, TheBagSnapsOverAnUnfilledCupAndPipesIt) {
    open();
    playToPiping();
    eng::Sprite* bag = view->getPipingBag();
    touchNode(bag);
    EXPECT_EQ(bag->getTag(), kBagHeld);
    expectNear(marker(1), eng::Vec2(474, 387));
    expectNear(marker(2), eng::Vec2(720.25f, 389.5f));
    moveAt(eng::Vec2(300, 600));
    expectNear(bag->getPosition(), eng::Vec2(300, 600));
    EXPECT_FALSE(view->getLevelButton()->isVisible());

    const size_t snapMark = playCount();
    moveAt(bagOver(0));
    EXPECT_EQ(bag->getTag(), 1);
    EXPECT_EQ(bag->getOpacity(), 254);
    // On the cake, raised by half the bag's height less 25 and 45 (the bag is 300 high).
    expectNear(bag->getPosition(), inLayer(view->getCupPart(0, kCake)) + eng::Vec2(125, 105));
    EXPECT_EQ(playedSince(snapMark), std::vector<std::string>{"put sound.mp3"});
    const eng::Vec2 top = toLayer(bag, eng::Vec2(60, 300));
    expectNear(view->getHintHand()->getPosition(), top + eng::Vec2(-50, -50));
    moveAt(eng::Vec2(300, 600));  // lost inside the 0.2 s lock, and it no longer follows
    advance(0.2 + frame());
    moveAt(eng::Vec2(300, 600));
    upAt(eng::Vec2(300, 600));
    expectNear(bag->getPosition(), inLayer(view->getCupPart(0, kCake)) + eng::Vec2(125, 105));

    const double pipe = now();
    const size_t pipeMark = playCount();
    tapNode(bag);
    eng::Sprite* cake = view->getCupPart(0, kCake);
    EXPECT_EQ(cake->getTag(), 1);
    EXPECT_EQ(playedSince(pipeMark),
              (std::vector<std::string>{"Tap button.mp3", "Mixture push in mold.mp3",
                                        "add some more mixture into the other bowl.mp3"}));
    const float cakeY = cake->getPositionY();
    advance(1.0 + frame());
    EXPECT_FLOAT_EQ(cake->getScaleX(), 1);
    EXPECT_NEAR(cake->getPositionY(), cakeY + 50, 1e-3);
    EXPECT_EQ(bag->getOpacity(), 255);
    EXPECT_EQ(bag->getTag(), 1);
    const auto sincePipe = playedSince(pipeMark);
    EXPECT_EQ(std::count(sincePipe.begin(), sincePipe.end(), "Tool back.mp3"), 1);
    advance(0.45 + frame());
    EXPECT_EQ(bag->getPosition(), eng::Vec2(827.48f, 563.7f));
    EXPECT_EQ(view->getHintHand()->getPosition(), eng::Vec2(827.48f, 563.7f));
    untilTouchOn();
    EXPECT_NEAR(now() - pipe, 1.5, 2.5 * frame());  // the way home's lock is the last

    // Now only cup 1 is marked, and the filled cup takes the bag no more.
    touchNode(bag);
    EXPECT_EQ(marker(1), parked());
    expectNear(marker(2), eng::Vec2(720.25f, 389.5f));
    moveAt(bagOver(0));
    EXPECT_EQ(bag->getTag(), kBagHeld);
    moveAt(bagOver(1));
    EXPECT_EQ(bag->getTag(), 2);
    upAt(bagOver(1));
    untilTouchOn();
    const double second = now();
    const size_t secondMark = playCount();
    tapNode(bag);
    EXPECT_EQ(playedSince(secondMark),
              (std::vector<std::string>{"Tap button.mp3", "Mixture push in mold.mp3"}));
    advance(2.0 - 2 * frame());
    EXPECT_LT(view->getTray()->getPositionY(), 250 - 1800);  // dropping out of view
    EXPECT_EQ(view->getTray()->getParent(), view);
    advance(3 * frame());
    EXPECT_NEAR(bag->getPositionX(), 827.48f + 1500, 1e-3);
    // Each fill pressed the inner pictures 2 and 4 down by 35; they stay there.
    EXPECT_NEAR(view->getPipingBag(2)->getPositionY(), 150 - 70, 1e-3);
    EXPECT_NEAR(view->getPipingBag(4)->getPositionY(), 150 - 70, 1e-3);
    EXPECT_NEAR(view->getPipingBag(1)->getPositionY(), 150, 1e-3);
    // The oven stage: the tray waits under the oven, in its group.
    ASSERT_EQ(view->getOvenGroup()->getPositionX(), 0);
    EXPECT_NEAR(effectsOf("press the open button to open the door.mp3").at(0).time - second, 2.0,
                2.5 * frame());
    EXPECT_EQ(view->getTray()->getParent(), view->getOvenGroup());
    EXPECT_EQ(view->getTray()->getPosition(), eng::Vec2(550.25f, -500));
    EXPECT_EQ(view->getTray()->getLocalZOrder(), 10);
    EXPECT_EQ(view->getTrayBase()->getOpacity(), 0);
    EXPECT_EQ(marker(1), view->getOvenPart(kOpenButton)->getPosition());
}

// A held bag let go before it snaps goes home (tag 1) with its sound, and the hand pulses
// on it again.
TEST_F(CupCakePlateTest, ABagLetGoBeforeItSnapsGoesHome) {
    open();
    playToPiping();
    eng::Sprite* bag = view->getPipingBag();
    touchNode(bag);
    moveAt(eng::Vec2(300, 600));
    const size_t liftMark = playCount();
    upAt(eng::Vec2(300, 600));
    EXPECT_EQ(bag->getTag(), 1);
    EXPECT_EQ(playedSince(liftMark), std::vector<std::string>{"Tool back.mp3"});
    advance(0.45 + frame());
    EXPECT_EQ(bag->getPosition(), eng::Vec2(827.48f, 563.7f));
    EXPECT_EQ(view->getHintHand()->getPosition(), eng::Vec2(827.48f, 563.7f));
    EXPECT_TRUE(view->getLevelButton()->isVisible());
}

}  // namespace
