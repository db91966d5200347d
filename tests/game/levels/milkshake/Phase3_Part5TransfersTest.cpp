/*
 * Checks how ingredients get into the jar, by pouring, by spoon or by dragging. A gesture is made,
 * the clock is moved by the length of its animation plus a few frames, and then the item's parent,
 * tag, place and opacity are read. Cubes, pieces, scoops and add-ins end up as children of the
 * jar, so parentage tells whether they arrived. Order matters for the tilt: it counts only while
 * the accelerometer is on, and that comes on a moment after the bowl is placed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlenderKit.h"
#include "engine/core/input/Device.h"
#include "engine/render/ParticleSystem.h"
#include "levels/milkshake/Phase3_Part5Tables.h"
#include "toolkit/ParticleSetup.h"

namespace {

using eng::AudioEvent;
using milkshake_test::BlenderFixture;

class Phase3_Part5TransfersTest : public BlenderFixture {
  protected:
    // Counts the particle effects among the jar's direct children. The layer check sits inside the
    // loop, so a burst on another layer fails the calling test but is still counted.
    static int jarBursts(Phase3_Part5* s) {
        int n = 0;
        for (const eng::Node* child : s->getJar()->getChildren())
            if (dynamic_cast<const ParticleSetup*>(child)) {
                EXPECT_EQ(child->getLocalZOrder(), 10001);
                ++n;
            }
        return n;
    }
    // A cube counts as soon as the jar is its parent, whether or not it has landed or become
    // visible.
    static int cubesInJar(Phase3_Part5* s) {
        int n = 0;
        for (int k = 0; k < Phase3_Part5::kCubes; ++k)
            n += s->getCube(k)->getParent() == s->getJar();
        return n;
    }
};

TEST_F(Phase3_Part5TransfersTest, TheBowlDroppedOnTheJarWaitsForATiltThatOnlyTipsItOneWay) {
    Phase3_Part5* s = openBlender();
    dropBowl(s);
    EXPECT_EQ(s->getBowlBack()->getOpacity(), Phase3_Part5::kUsed);
    EXPECT_TRUE(s->isPourPending());
    // The hint is due at 0.3 s and the sensor at 0.4 s. This look falls between the two, so the
    // sensor is still off here and on 0.1 s later.
    advance(0.3 + 2 * frame());
    EXPECT_EQ(s->getBowlBack()->getPosition(), eng::Vec2(670, 240 + 590));
    EXPECT_EQ(s->getTiltHint()->getOpacity(), 255);
    EXPECT_EQ(playsOf("put tap.mp3"), 1u);
    EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
    advance(0.1);
    ASSERT_TRUE(eng::Device::isAccelerometerEnabled());

    struct Sample {
        double x;
        float rotation;
    };
    // A rise while the rotation did not fall counts ten times; after a fall twice.
    const Sample samples[] = {{-1, -10}, {-1, -12}, {1, -10}, {1, 0}, {1, 0}, {-2, -20}, {-1, -22}};
    // From upright the bowl goes 0 - 10 = -10, then, after that fall, -10 - 2 = -12 and -12 + 2 =
    // -10. The last change was a rise, so +10 brings it to 0, where the next +10 is held back.
    // Then -2 counts ten times for -20, and -1 counts twice for -22.
    for (const Sample& sample : samples) {
        tilt(sample.x, 0, 0);
        EXPECT_FLOAT_EQ(s->getBowlBack()->getRotation(), sample.rotation) << sample.x;
    }
    EXPECT_EQ(cubesInJar(s), 0);
    while (eng::Device::isAccelerometerEnabled()) tilt(-1, 0, 0);
    // From -22 each further tilt takes off 2, so 19 of them bring the bowl to -60. There the pour
    // starts and switches the sensor off, which is what ends the loop.
    EXPECT_FLOAT_EQ(s->getBowlBack()->getRotation(), -60);
    EXPECT_EQ(s->getTiltHint()->getOpacity(), 0);
    EXPECT_FALSE(s->isPourPending());

    // Every cube leaves within 0.3 to 0.9 s, fades out in 0.3 s and lands in 0.5 s.
    advance(0.9 + 0.3 + 0.5 + 3 * frame());
    EXPECT_EQ(cubesInJar(s), 8);
    EXPECT_EQ(playsOf("Ice cubs put.mp3"), 8u);
    for (int k = 0; k < Phase3_Part5::kCubes; ++k) {
        SCOPED_TRACE(k);
        eng::Sprite* cube = s->getCube(k);
        EXPECT_EQ(cube->getTag(), Phase3_Part5::kDone);
        EXPECT_GE(cube->getLocalZOrder(), 90);
        EXPECT_LE(cube->getLocalZOrder(), 95);
        EXPECT_EQ(cube->getPosition(), blender::kCubeTargets[k]);
        EXPECT_EQ(cube->getOpacity(), 255);
    }
    EXPECT_EQ(jarBursts(s), 1);
    EXPECT_EQ(s->getStep(), 2);
}

TEST_F(Phase3_Part5TransfersTest, ATapOnTheReadyBowlPoursItWithoutATilt) {
    Phase3_Part5* s = openBlender();
    dropBowl(s);
    advance(0.4 + 2 * frame());
    tapNode(s->getBowlBack());
    EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
    EXPECT_FALSE(dispatcherOn()) << "2 s lock";
    advance(1.0 + 2 * frame());
    // The tap turns the bowl by itself within a second, to the same end angle that a full tilt
    // reaches.
    EXPECT_FLOAT_EQ(s->getBowlBack()->getRotation(), -60);
    advance(0.9 + 0.3 + 0.5 + 2 * frame());
    EXPECT_EQ(cubesInJar(s), 8);
    EXPECT_EQ(s->getStep(), 2);
}

// A tap between the hint (0.3 s) and the sensor (0.4 s) is one pour: the sensor does not
// come on after it, and no later tilt pours again, not even the next bowl before it is placed.
TEST_F(Phase3_Part5TransfersTest, ATapJustBeforeTheSensorComesOnPoursOnce) {
    Phase3_Part5* s = openBlender();
    dropBowl(s);
    advance(0.35);
    ASSERT_EQ(s->getTiltHint()->getOpacity(), 255);
    ASSERT_FALSE(eng::Device::isAccelerometerEnabled());
    tapNode(s->getBowlBack());
    // 0.35 + 0.2 = 0.55 s is past the 0.4 s at which the sensor would have come on, so the tap
    // must have cancelled the switch.
    advance(0.2);
    EXPECT_FALSE(eng::Device::isAccelerometerEnabled()) << "the pending switch was dropped";
    advance(2.5);
    EXPECT_EQ(playsOf("Ice cubs put.mp3"), 8u);
    // Forty tilts are ample: with the sensor on, the first -2 would give -20 and the later ones -4
    // each, reaching -60 on the eleventh.
    for (int i = 0; i < 40; ++i) {
        tilt(-2, 0, 0);
        frames(1);
    }
    advance(1.0);
    EXPECT_EQ(playsOf("Ice cubs put.mp3"), 8u);
    EXPECT_EQ(s->getStep(), 2);

    advance(2.0);
    carryScoops(s);
    ASSERT_EQ(s->getStep(), 3);
    for (int i = 0; i < 40; ++i) {
        tilt(-2, 0, 0);
        frames(1);
    }
    advance(2.0);
    EXPECT_FLOAT_EQ(s->getBowlBack()->getRotation(), 0) << "the bowl of pieces was never placed";
    // The pieces come in the same bowl node that held the ice, so a pour left over from the ice
    // would have emptied them.
    EXPECT_EQ(s->getFruitPiece(0, 0)->getParent(), s->getBowlBack());
    EXPECT_EQ(playsOf("fruit put.mp3"), 0u);
    EXPECT_EQ(s->getStep(), 3);

    // Even with the sensor on (as the pending switch would have left it), the unplaced bowl
    // tilts but does not pour.
    s->EnableAcceleration();
    while (eng::Device::isAccelerometerEnabled()) tilt(-2, 0, 0);
    // The sensor goes off at the end of the tilt even for an unplaced bowl, which ends the loop
    // above. Only the pour depends on the bowl having been placed.
    advance(2.0);
    EXPECT_EQ(playsOf("fruit put.mp3"), 0u);
    EXPECT_EQ(s->getStep(), 3);
}

TEST_F(Phase3_Part5TransfersTest, ABowlDroppedBesideTheJarGoesHomeAndCanBeTakenAgain) {
    Phase3_Part5* s = openBlender();
    dragNodeTo(s->getBowlBack(), s, eng::Vec2(300, 700));
    EXPECT_EQ(s->getBowlBack()->getOpacity(), 255);
    advance(0.5 + 2 * frame());
    EXPECT_EQ(s->getBowlBack()->getPosition(), blender::kBowlHome);
    EXPECT_EQ(playsOf("put tap.mp3"), 2u) << "the shadow's and the way home's";
    pourIce(s, true);
    carryScoops(s);
    ASSERT_EQ(s->getStep(), 3);
    EXPECT_EQ(s->getBowlBack()->getPosition(), eng::Vec2(180, 460));
    dragNodeTo(s->getBowlBack(), s, eng::Vec2(300, 700));
    advance(0.5 + 2 * frame());
    // The bowl of pieces arrives at y 460, but a miss sends it to 452, so its place of arrival
    // cannot be used as the place it returns to.
    EXPECT_EQ(s->getBowlBack()->getPosition(), eng::Vec2(180, 452)) << "8 units lower than it came";
}

TEST_F(Phase3_Part5TransfersTest, PiecesLandAboveTheFirstScoopAtARandomAngle) {
    Phase3_Part5* s = openBlender();
    pourIce(s, true);
    carryScoops(s);
    pourPieces(s, true);
    // The landing range hangs on where the first scoop lies, so that place is read from the scene.
    // The x is fixed at 20 to the right, the y is 20 to 50 above, and the angle may be 90 but not
    // 270.
    const eng::Vec2 first = s->getBowlScoop(0)->getPosition();
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        eng::Sprite* piece = s->getFruitPiece(0, j);
        ASSERT_EQ(piece->getParent(), s->getJar());
        EXPECT_EQ(piece->getTag(), Phase3_Part5::kDone);
        EXPECT_FLOAT_EQ(piece->getScaleX(), 0.35f);
        EXPECT_FLOAT_EQ(piece->getPositionX(), first.x + 20);
        EXPECT_GE(piece->getPositionY(), first.y + 20);
        EXPECT_LE(piece->getPositionY(), first.y + 50);
        EXPECT_GE(piece->getRotation(), 90);
        EXPECT_LT(piece->getRotation(), 270);
    }
    EXPECT_EQ(playsOf("fruit put.mp3"), 3u);
    EXPECT_EQ(s->getStep(), 4);
}

TEST_F(Phase3_Part5TransfersTest, TheSpoonCarriesAScoopOnlyFromTheBowlToTheJar) {
    Phase3_Part5* s = openBlender();
    pourIce(s, true);
    const eng::Vec2 home(256, 452);
    // Empty onto the jar: home.
    dragNodeTo(s->getSpoon(), s, spoonOnJar(s));
    advance(0.5 + 2 * frame());
    EXPECT_EQ(s->getSpoon()->getPosition(), home);
    EXPECT_EQ(s->getScoopsTaken(), 0);
    // Loaded onto the ice-cream bowl: home again, no second scoop.
    dragNodeTo(s->getSpoon(), s, spoonOnIceCream());
    // The tag tells a loaded spoon (kDone) from an empty one (1). It changes at the drop, before
    // the animation has run.
    EXPECT_EQ(s->getSpoon()->getTag(), Phase3_Part5::kDone);
    EXPECT_EQ(s->getScoopsTaken(), 1);
    EXPECT_EQ(pictureOf(s->getSpoonScoop()), "p2_s4_use_1.png");
    advance(0.7 + 2 * frame());
    // The bowl's scoop is hidden, not removed, while the spoon shows a scoop of its own. The same
    // hidden node later moves into the jar and becomes visible there.
    EXPECT_EQ(s->getBowlScoop(0)->getOpacity(), 0);
    EXPECT_EQ(s->getSpoonScoop()->getOpacity(), 255);
    dragNodeTo(s->getSpoon(), s, spoonOnIceCream());
    EXPECT_EQ(s->getScoopsTaken(), 1);
    advance(0.5 + 2 * frame());
    // Into the jar: the scoop falls in.
    audio()->clearEvents();
    dragNodeTo(s->getSpoon(), s, spoonOnJar(s));
    EXPECT_EQ(s->getSpoon()->getTag(), 1);
    eng::Sprite* scoop = s->getBowlScoop(0);
    EXPECT_EQ(scoop->getParent(), s->getJar());
    advance(0.29 + 0.1 + 0.5 + 3 * frame());
    const eng::Size jar = s->getJar()->getContentSize();
    // Measured from the jar's centre, the scoop lies 30 to the left and 110 - 50 = 60 below.
    EXPECT_EQ(scoop->getPosition(), eng::Vec2(jar.width / 2 - 30, jar.height / 2 + 50 - 110));
    EXPECT_EQ(scoop->getOpacity(), 255);
    EXPECT_EQ(playsOf("Ice Cream Scoop.mp3"), 1u);
    EXPECT_EQ(jarBursts(s), 2) << "the ice's and this scoop's";
    advance(0.5);
    EXPECT_EQ(s->getSpoon()->getPosition(), home);
}

TEST_F(Phase3_Part5TransfersTest, ThePanelPagesThreeAddInsAtATimeAndGreysItsEndArrows) {
    Phase3_Part5* s = openBlender();
    fillToAddIns(s);
    struct Page {
        const char* tap;  // "next" or "prev"
        int first;        // the first add-in shown
        bool prevOn, nextOn;
    };
    const Page pages[] = {
        {"next", 3, true, true}, {"next", 6, true, false}, {"next", 6, true, false},
        {"prev", 3, true, true}, {"prev", 0, false, true}, {"prev", 0, false, true},
    };
    // An arrow counts as on only with both a live tag and its full colour; losing either one makes
    // it read as off.
    auto on = [](const eng::Sprite* arrow) {
        return arrow->getTag() != Phase3_Part5::kArrowOff &&
               arrow->getColor() == eng::Color3B(255, 255, 255);
    };
    EXPECT_FALSE(on(s->getPanelPrev()));
    // The third and sixth taps hit an arrow that is already off and must leave the page as it was:
    // 6 stays 6 and 0 stays 0.
    for (const Page& page : pages) {
        SCOPED_TRACE(std::string(page.tap) + " to " + std::to_string(page.first));
        tapNode(std::string(page.tap) == "next" ? s->getPanelNext() : s->getPanelPrev());
        advance(0.5 + 2 * frame());
        for (int k = 0; k < Phase3_Part5::kAddIns; ++k)
            EXPECT_EQ(s->getAddIn(k)->getOpacity(), k >= page.first && k < page.first + 3 ? 255 : 0)
                << k;
        EXPECT_EQ(on(s->getPanelPrev()), page.prevOn);
        EXPECT_EQ(on(s->getPanelNext()), page.nextOn);
    }
}

TEST_F(Phase3_Part5TransfersTest, AddInsNeverRunOutAndEachDropTakesTheNextTag) {
    Phase3_Part5* s = openBlender();
    fillToAddIns(s);
    for (int drop = 0; drop < 2; ++drop) {
        SCOPED_TRACE(drop);
        // A copy is dragged in place of the panel's own picture. It is parked straight after the
        // drop, while the jar gets a new child.
        dragNodeTo(s->getAddIn(1), s, addInDrop(s));
        EXPECT_EQ(s->getAddInCopy()->getPosition(), MilkshakeScene::parked());
        eng::Node* dropped = s->getJar()->getChildByTag(1000 + drop);
        ASSERT_NE(dropped, nullptr);
        EXPECT_EQ(pictureOf(static_cast<eng::Sprite*>(dropped)), "Choise_Item_In_Jar_2.png");
        advance(0.6 + 2 * frame());
        EXPECT_EQ(s->getAddIn(1)->getOpacity(), 255) << "back on the panel";
    }
    // Tags start at 1000 and rise by one with each drop, even of the same add-in, so after 1000
    // and 1001 the next is 1002. The miss and the plain tap below must not use one up.
    EXPECT_EQ(s->getNextAddInTag(), 1002);
    // A miss after a drag glides the copy back; a tap without a drag moves nothing.
    audio()->clearEvents();
    dragNodeTo(s->getAddIn(2), s, eng::Vec2(100, 700));
    advance(0.5 + 2 * frame());
    EXPECT_EQ(playsOf("put tap.mp3"), 1u);
    EXPECT_EQ(s->getAddInCopy()->getPosition(), MilkshakeScene::parked());
    advance(0.2);
    tapNode(s->getAddIn(0));
    advance(0.6 + 2 * frame());
    EXPECT_EQ(playsOf("put tap.mp3"), 1u);
    EXPECT_EQ(s->getNextAddInTag(), 1002);
}

TEST_F(Phase3_Part5TransfersTest, TheYoghurtIsPlacedOnTheJarThenTappedIn) {
    Phase3_Part5* s = openBlender();
    fillToAddIns(s);
    addInsAndNext(s);
    ASSERT_EQ(s->getStep(), 7);
    dragNodeTo(s->getYoghurt(), s, eng::Vec2(300, 300));
    advance(0.45 + 2 * frame());
    EXPECT_EQ(s->getYoghurt()->getPosition(), eng::Vec2(170, 512 - 50));
    advance(0.2);
    dragNodeTo(s->getYoghurt(), s, onJar(s));
    EXPECT_EQ(s->getYoghurt()->getTag(), Phase3_Part5::kDone);
    advance(0.6 + 2 * frame());
    EXPECT_EQ(s->getYoghurt()->getPosition(), eng::Vec2(651, 865));
    EXPECT_FLOAT_EQ(s->getYoghurt()->getRotation(), -120);
    tapNode(s->getYoghurt());
    EXPECT_EQ(playsOf("some yogurt.mp3"), 1u);
    // The dollop takes its tag from the same counter as the add-ins, so its number depends on how
    // many were dropped before it.
    eng::Node* dollop = s->getJar()->getChildByTag(1001);
    ASSERT_NE(dollop, nullptr) << "after the add-in's 1000";
    // The step moves on with the tap itself, while the sound and the yoghurt's exit follow within
    // 0.9 s.
    EXPECT_EQ(s->getStep(), 8);
    advance(0.9 + 3 * frame());
    EXPECT_EQ(playsOf("Yougurt Put.mp3"), 1u);
    EXPECT_LT(s->getYoghurt()->getPositionX(), 0) << "it left";
}

TEST_F(Phase3_Part5TransfersTest, TheSecondCartonSendsTheFirstAwayAndPoursByTap) {
    Phase3_Part5* s = openBlender();
    fillToAddIns(s);
    addInsAndNext(s);
    putYoghurt(s);
    ASSERT_EQ(s->getStep(), 8);
    EXPECT_EQ(s->getJar()->getPosition(), eng::Vec2(423, 558));
    dragNodeTo(s->getCarton(2), s, onJar(s));
    EXPECT_EQ(playsOf("Add some milk.mp3"), 0u) << "only carton 1 asks for milk";
    advance(0.3 + 2 * frame());
    EXPECT_GT(s->getCarton(1)->getPositionX(), 768) << "carton 1 leaves to the right";
    EXPECT_EQ(s->getCarton(2)->getPosition(), eng::Vec2(621, 808 + 80));
    advance(0.3);
    tapNode(s->getCarton(2));
    advance(1.0 + 2 * frame());
    EXPECT_EQ(pictureOf(s->getMilkLevel()), "Milk_Animation_6.png");
    EXPECT_EQ(playsOf("Mixture pour.mp3"), 1u);
    // The stream is looked for in the middle of the pour and among the carton's children, since it
    // hangs on the carton and not on the jar.
    bool stream = false;
    for (const eng::Node* child : s->getCarton(2)->getChildren())
        stream |= dynamic_cast<const eng::ParticleSystem*>(child) != nullptr;
    EXPECT_TRUE(stream);
    advance(2.0 + 2 * frame());
    // About three seconds after the tap the milk has its final width scale and the step has moved
    // on.
    EXPECT_FLOAT_EQ(s->getMilkLevel()->getScaleX(), 0.96f);
    EXPECT_EQ(s->getStep(), 9);
}

TEST_F(Phase3_Part5TransfersTest, ACancelledTouchDropsWhatIsHeld) {
    Phase3_Part5* s = openBlender();
    touchNode(s->getBowlBack());
    ASSERT_EQ(s->getHeldTool(), 1);
    // Touch calls take view coordinates while bowlDrop gives a point in the scene, so the point is
    // converted first.
    const eng::Vec2 v = viewOf(s, bowlDrop(s));
    touchMove(0, v.x, v.y);
    touchCancel(0, v.x, v.y);
    // A cancel releases the tool just as a lift does: because the last move had reached the jar,
    // the bowl counts as placed and waits for its pour.
    EXPECT_EQ(s->getHeldTool(), 0);
    EXPECT_TRUE(s->isPourPending()) << "let go on the jar like a lift";
}

}  // namespace
