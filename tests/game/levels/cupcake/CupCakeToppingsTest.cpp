#include <algorithm>
#include <string>
#include <vector>

#include "CupcakeKit.h"
#include "engine/core/Layer.h"

namespace {

using namespace cupcake_test;
using Files = std::vector<std::string>;

class CupCakeToppingsTest : public CupcakeFixture {
protected:
    bool nextShown() const {
        return view->getToppingNextButton()->getPosition() ==
               eng::Vec2(962.75f, 825.5f + 2.6f * 44);
    }
    eng::Vec2 marker(int n) const {
        return (n == 1 ? view->getHintMarker1() : view->getHintMarker2())->getPosition();
    }
    // Hint 7's point on cup c: the icing picture's centre inside the cake.
    eng::Vec2 toppingPoint(int c) const {
        return toLayer(view->getCupPart(c, kCake), centreOf(view->getIcingLayer(c)));
    }
    static eng::Vec2 parked() { return eng::Vec2(kParking.x, kParking.y); }
    // The sprinkles that have landed in cup c's icing.
    std::vector<eng::Sprite*> sprinklesOn(int c) const {
        std::vector<eng::Sprite*> out;
        for (eng::Node* child : view->getIcingLayer(c)->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(child)) out.push_back(s);
        return out;
    }
    static bool isSpot(const eng::Vec2& p) {
        for (const Point& spot : kSprinkleSpotTable)
            if (p == eng::Vec2(spot.x, spot.y)) return true;
        return false;
    }
};

// The baked cups come back on the white plate; the icing panel slides in 1 s later under a
// 1.5 s lock. The panel's voice is never heard: the stage's own took the channel.
TEST_F(CupCakeToppingsTest, TheCupsComeBackOnThePlateAndTheIcingPanelSlidesIn) {
    open();
    playToToppings();
    eng::Sprite* plate = view->getTray();
    EXPECT_EQ(pictureOf(plate), "Cupcake_Comman_white_Plate.png");
    EXPECT_EQ(plate->getLocalZOrder(), 4);
    EXPECT_EQ(plate->getPosition(), eng::Vec2(619, 263.25f));
    expectNear(view->getCupPart(0, kShadow)->getPosition(), eng::Vec2(237.62f, 154.64f));
    expectNear(view->getCupPart(1, kShadow)->getPosition(), eng::Vec2(474.23f, 154.64f));
    EXPECT_EQ(view->getToppingPanel(kIcing)->getPosition(), eng::Vec2(149, 297));
    for (int p = kSprinkles; p < kPanels; ++p)
        EXPECT_EQ(view->getToppingPanel(p)->getPositionX(), -1000);
    EXPECT_TRUE(effectsOf("choose your favourite one.mp3").empty());
    EXPECT_EQ(view->getOvenGroup()->getPositionX(), 1500);
}

// Icing: one drag serves both cups; the cone stays in the hand; the same cone again changes
// nothing, another replaces the icing; the next button comes once both are iced.
TEST_F(CupCakeToppingsTest, IcingGoesOnBothCupsInOneDragAndAnotherConeReplacesIt) {
    open();
    playToToppings();
    const size_t before = playCount();
    pick(kIcing, 1);
    EXPECT_EQ(playedSince(before), Files{"Tap button.mp3"});
    EXPECT_EQ(view->getToppingItem(), 1);
    EXPECT_EQ(view->getPanelItem(kIcing, 1)->getOpacity(), 0);
    expectNear(marker(1), toppingPoint(0));
    expectNear(marker(2), toppingPoint(1));

    eng::Sprite* icing0 = view->getIcingLayer(0);
    const size_t put = playCount();
    moveAt(fingerFor(kIcing, 1, 0));
    EXPECT_EQ(icing0->getTag(), 1);
    EXPECT_EQ(icing0->getOpacity(), 255);
    EXPECT_EQ(pictureOf(icing0), "Cupcake_ConeItem_2.png");
    EXPECT_FLOAT_EQ(icing0->getScale(), 0);
    EXPECT_EQ(marker(1), parked());
    // The praise is asked for first; here the stage's voice still holds the channel.
    EXPECT_EQ(playedSince(put), (Files{"Icing cream Put.mp3", "put sound.mp3"}));
    EXPECT_FALSE(nextShown());
    advance(0.2 + frame());
    EXPECT_FLOAT_EQ(icing0->getScale(), 1);
    EXPECT_EQ(playedSince(put).back(), "PARTICLE 1.mp3");

    // The same cone: nothing; still in the hand, it goes on to cup 1.
    const size_t again = playCount();
    moveAt(fingerFor(kIcing, 1, 0));
    EXPECT_EQ(playedSince(again), Files{});
    moveAt(fingerFor(kIcing, 1, 1));
    EXPECT_EQ(view->getIcingLayer(1)->getTag(), 1);
    EXPECT_TRUE(nextShown());
    advance(0.3 + frame());
    EXPECT_NEAR(view->getToppingNextButton()->getScale(), 1.16f, 0.01f);

    const size_t lift = playCount();
    upAt(fingerFor(kIcing, 1, 1));
    EXPECT_EQ(view->getToppingItem(), -1);
    EXPECT_EQ(playedSince(lift), Files{"Tool back.mp3"});
    advance(0.45 + 2 * frame());
    EXPECT_EQ(view->getPanelItem(kIcing, 1)->getOpacity(), 255);
    EXPECT_EQ(view->getToppingCopy(kIcing, 1)->getPosition(), parked());
    EXPECT_EQ(playedSince(lift).back(), "put sound.mp3");
    untilTouchOn();

    // Another cone replaces cup 0's icing with the full effect; the button stays as it is.
    pick(kIcing, 3);
    moveAt(fingerFor(kIcing, 3, 0));
    EXPECT_EQ(pictureOf(icing0), "Cupcake_ConeItem_4.png");
    EXPECT_EQ(icing0->getTag(), 3);
    EXPECT_TRUE(nextShown());
}

// Each shake over a cup throws two sprinkles from above the shaker into the cup's icing,
// where they land on spots of the table; while the shake runs nothing more is thrown; the
// first shake after a pick-up celebrates, once.
TEST_F(CupCakeToppingsTest, EachShakeThrowsTwoSprinklesThatLandInTheIcing) {
    open();
    playToToppings();
    decorate(kIcing, 0);
    tapTopNext();
    ASSERT_EQ(view->getDecorationPanel(), kSprinkles);
    pick(kSprinkles, 0);
    eng::Sprite* shaker = view->getToppingCopy(kSprinkles, 0);
    const size_t shake = playCount();
    moveAt(fingerFor(kSprinkles, 0, 0));
    EXPECT_EQ(view->getIcingLayer(0)->getTag(), kShakeStarted);
    EXPECT_EQ(shaker->getNumberOfRunningActions(), 1u);
    const Files first = playedSince(shake);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), "Shake sprinkles.mp3");
    // In flight, in the layer above the shaker's copy.
    int flying = 0;
    for (eng::Node* child : view->getChildren())
        if (child->getLocalZOrder() == kCopyZ + 1) ++flying;
    EXPECT_EQ(flying, 2);
    moveAt(fingerFor(kSprinkles, 0, 0));  // the shake still runs: nothing
    EXPECT_EQ(effectsOf("Shake sprinkles.mp3").size(), 1u);
    advance(0.5 + frame());
    ASSERT_EQ(sprinklesOn(0).size(), 2u);
    for (eng::Sprite* s : sprinklesOn(0)) {
        EXPECT_TRUE(isSpot(s->getPosition()));
        const std::string name = pictureOf(s);
        EXPECT_TRUE(name == "Cupcake_BottleItem_1_0.png" || name == "Cupcake_BottleItem_1_1.png")
            << name;
    }
    const auto count = [](const Files& f, const std::string& file) {
        return std::count(f.begin(), f.end(), file);
    };
    EXPECT_EQ(count(playedSince(shake), "PARTICLE 1.mp3"), 1);
    EXPECT_EQ(count(playedSince(shake), "put sound.mp3"), 2);  // one a landing

    moveAt(fingerFor(kSprinkles, 0, 0));
    advance(0.5 + frame());
    EXPECT_EQ(sprinklesOn(0).size(), 4u);
    EXPECT_EQ(count(playedSince(shake), "PARTICLE 1.mp3"), 1);
    EXPECT_FALSE(nextShown());
    moveAt(fingerFor(kSprinkles, 0, 1));
    EXPECT_TRUE(nextShown());
    upAt(fingerFor(kSprinkles, 0, 1));
    untilTouchOn();

    // Another shaker: its sprinkles have a single look, and its first shake celebrates.
    pick(kSprinkles, 2);
    const size_t other = playCount();
    moveAt(fingerFor(kSprinkles, 2, 1));
    advance(0.5 + frame());
    int third = 0;
    for (eng::Sprite* s : sprinklesOn(1)) third += pictureOf(s) == "Cupcake_BottleItem_3_0.png";
    EXPECT_EQ(third, 2);
    EXPECT_EQ(count(playedSince(other), "PARTICLE 1.mp3"), 1);
}

// A fruit or a donut topping put on one cup ends the drag: the copy goes back and the other
// cup needs a second drag. The same item again puts nothing and stays in the hand.
TEST_F(CupCakeToppingsTest, AFruitPutEndsTheDragAndTheSameFruitStaysInTheHand) {
    open();
    playToToppings();
    for (int p : {kIcing, kSprinkles}) {
        decorate(p, 0);
        tapTopNext();
    }
    ASSERT_EQ(view->getDecorationPanel(), kFruit);
    pick(kFruit, 2);
    // Hint 7 on the fruit panel: 50 above the icing's centre.
    expectNear(marker(1), toppingPoint(0) + eng::Vec2(0, 50));
    eng::Sprite* copy = view->getToppingCopy(kFruit, 2);
    eng::Sprite* fruit = view->getFruitLayer(0);
    moveAt(fingerFor(kFruit, 2, 0));
    EXPECT_EQ(fruit->getTag(), 2);
    EXPECT_EQ(pictureOf(fruit), "Cupcake_UseFruits_3.png");
    EXPECT_EQ(fruit->getOpacity(), 255);
    EXPECT_EQ(view->getToppingItem(), -1);
    EXPECT_EQ(copy->getOpacity(), 0);
    EXPECT_FALSE(dispatcherOn());
    EXPECT_EQ(effectsOf("Sparkle for Fruit put.mp3").size(), 1u);
    advance(0.5 + frame());
    EXPECT_FLOAT_EQ(fruit->getScale(), 1);
    EXPECT_EQ(copy->getPosition(), parked());
    EXPECT_EQ(copy->getOpacity(), 255);
    EXPECT_EQ(view->getPanelItem(kFruit, 2)->getOpacity(), 255);
    EXPECT_FALSE(nextShown());
    upAt(fingerFor(kFruit, 2, 0));

    // The same fruit again: nothing put, the praise asked for, the copy still held.
    pick(kFruit, 2);
    moveAt(fingerFor(kFruit, 2, 0));
    EXPECT_EQ(view->getToppingItem(), 2);
    EXPECT_EQ(effectsOf("Sparkle for Fruit put.mp3").size(), 1u);
    moveAt(fingerFor(kFruit, 2, 1));
    EXPECT_EQ(view->getFruitLayer(1)->getTag(), 2);
    EXPECT_TRUE(nextShown());
}

// Where one point lies on both cups, a put serves cup 0 only: the drag ends with it, so
// cup 1, which carries another fruit, is never given the item let go (index -1, the
// picture "Cupcake_UseFruits_0.png").
TEST_F(CupCakeToppingsTest, APutOnTheFirstCupDoesNotGoOnToTheSecondInTheSameMove) {
    open();
    playToToppings();
    for (int p : {kIcing, kSprinkles}) {
        decorate(p, 0);
        tapTopNext();
    }
    pick(kFruit, 4);
    moveAt(fingerFor(kFruit, 4, 1));
    upAt(fingerFor(kFruit, 4, 1));
    untilTouchOn();
    ASSERT_EQ(view->getFruitLayer(1)->getTag(), 4);
    // Cup 1 now stands on cup 0, so both icing boxes hold the same points.
    view->getCupPart(1, kShadow)->setPosition(view->getCupPart(0, kShadow)->getPosition());
    pick(kFruit, 0);
    moveAt(fingerFor(kFruit, 0, 0));
    EXPECT_EQ(view->getFruitLayer(0)->getTag(), 0);
    EXPECT_EQ(view->getFruitLayer(1)->getTag(), 4);
    EXPECT_EQ(pictureOf(view->getFruitLayer(1)), "Cupcake_UseFruits_5.png");
    EXPECT_EQ(effectsOf("Sparkle for Fruit put.mp3").size(), 2u);
}

// Each panel shows its next button once both cups carry its topping; the tap parks it, so
// the next panel can show it again; the fourth leads to the finish.
TEST_F(CupCakeToppingsTest, EveryPanelOffersTheNextButtonAgain) {
    open();
    playToToppings();
    const Files voices = {"choose the sprinkler you want to add to your cup cakes.mp3",
                          "which fruit would you like to add to your cup cake.mp3", ""};
    for (int p = 0; p < kPanels; ++p) {
        SCOPED_TRACE("panel " + std::to_string(p));
        EXPECT_EQ(view->getDecorationPanel(), p);
        EXPECT_FALSE(nextShown());
        decorate(p, 4);
        ASSERT_TRUE(nextShown());
        const double tap = now();
        const size_t before = playCount();
        tapNode(view->getToppingNextButton());
        EXPECT_EQ(playedSince(before), Files{"other button.mp3"});
        advance(0.6 + 2 * frame());
        EXPECT_EQ(view->getToppingNextButton()->getPosition(), parked());
        // UINevigate stops every effect after the button's squash.
        EXPECT_NEAR(events(eng::AudioEvent::Kind::StopAllEffects).back().time - tap, 0.6,
                    2.5 * frame());
        if (p + 1 < kPanels) {
            EXPECT_EQ(view->getDecorationPanel(), p + 1);
            if (!voices[p].empty()) {
                EXPECT_NEAR(firstPlay(voices[p], tap) - tap, 0.6, 2.5 * frame());
            }
            untilTouchOn();
            EXPECT_NEAR(now() - tap, 0.6 + 1.5, 2.5 * frame());
            for (int q = 0; q < kPanels; ++q) untilIdle(view->getToppingPanel(q));
            EXPECT_EQ(view->getToppingPanel(p + 1)->getPositionX(), 149);
            EXPECT_EQ(view->getToppingPanel(p)->getPositionX(), -1000);
        }
    }
    EXPECT_TRUE(view->isFinishingStarted());
    // The fourth panel is not taken out: the popup covers it.
    EXPECT_EQ(view->getToppingPanel(kDonut)->getPositionX(), 149);
}

}  // namespace
