/*
 * Follows the crushing step of the snow cone game, from the popup that offers two machines,
 * through lid, ice tray and crushing, to the jug being ready to empty. Each test walks the same
 * path with the fixture's helpers, in a fixed order: choose, openLid, dropTrayOnMachine,
 * pourByTap, closeLid, then the handle or the switch. Node tags carry the progress of lid, handle,
 * switch and jug and decide which taps count. Most waits stop just after a timed step, so the
 * advances have to be read as a running total from the last input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SnowConeTestKit.h"
#include "engine/image/Texture2D.h"
#include "engine/render/ParticleSystem.h"

namespace {

using snow::kAuto;
using snow::kHand;
using snow::kNear;

class CrusherTest : public snow::SnowConeFixture {
protected:
    // Frozen, the popup open and its buttons at rest, touch on again.
    void toThePopup() {
        open();
        freezeCubes();
    }
    // Gives the bare file name, so the part tables need no folder. For a path without a slash
    // rfind returns npos, and adding 1 wraps to 0, which keeps the whole string. The sprite must
    // have a texture.
    std::string pictureOf(const eng::Sprite* sprite) const {
        const std::string& path = sprite->getTexture()->getPath();
        return path.substr(path.rfind('/') + 1);
    }
};

// Times count from the moment the popup is found open. The buttons start 700 to either side of the
// centre, at -316 and 1084, and come to rest 200 from it, at 184 and 584. A tap at 0.8 s is still
// too early; by 1.3 s they stand.
TEST_F(CrusherTest, ThePopupSlidesInAndOnlyAButtonAtRestChooses) {
    open();
    runFreezer(3.2);
    advance(2.0 + 2 * snow::kFrame);
    ASSERT_TRUE(s->getFlags().crusherPopup);
    const double t0 = now();
    const auto& p = s->getPopup();
    ASSERT_NE(p.panel, nullptr);
    EXPECT_EQ(p.panel->getLocalZOrder(), 30);
    EXPECT_EQ(p.panel->getPosition(), eng::Vec2(384, 512));
    EXPECT_FLOAT_EQ(p.buttons[0]->getPositionX(), 384 - 700);
    EXPECT_FLOAT_EQ(p.buttons[1]->getPositionX(), 384 + 700);
    EXPECT_EQ(p.pictures[0]->getParent(), p.buttons[0]);
    EXPECT_EQ(p.pictures[1]->getPosition(), eng::Vec2(100, 100));

    // The lock of the freezer's success is still on; lift it to try a sliding button.
    s->Touch_Enable();
    advance(0.8);
    tapNode(p.buttons[0]);
    // Kind 0 means that no machine is built; the refused tap must leave both this and the global
    // choice untouched.
    EXPECT_EQ(s->getMachine().kind, 0) << "still sliding";
    EXPECT_EQ(var_selectedOwn, 0);

    advance(0.5);
    EXPECT_FLOAT_EQ(p.buttons[0]->getPositionX(), 384 - 200);
    EXPECT_FLOAT_EQ(p.buttons[1]->getPositionX(), 384 + 200);
    EXPECT_FLOAT_EQ(p.buttons[0]->getPositionY(), 512);
    const auto open = effectsOf("pop up Window open.mp3");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NEAR(open[0].time - t0, 0.6, 2 * kNear);
    // The stop time is looked up by the id of the play, so it is this play's length, 0.39 s, that
    // is measured.
    EXPECT_NEAR(stopTimeOf(open[0].id) - open[0].time, 0.39, kNear);

    // The automatic one wiggles from 1.2 s; the wiggle does not stand in the way.
    advance(0.3);
    EXPECT_NE(p.pictures[1]->getRotation(), 0);
    // The wiggle runs on the picture and not on the button node, so a button can be at rest while
    // its picture still moves.
    ASSERT_GT(p.pictures[1]->getNumberOfRunningActions(), 0u);
    tapNode(p.buttons[0]);
    EXPECT_EQ(s->getMachine().kind, kHand);
    EXPECT_EQ(var_selectedOwn, kHand);
    EXPECT_NEAR(playedAt("Tap button.mp3"), now(), kNear);
}

// Either choice: the popup goes, the voice is cut at once, the machine slides in from 600
// to the left in 0.5 s after 0.5 s, the tray comes to rest beside it, touch is off 3 s.
TEST_F(CrusherTest, EachChoiceBuildsItsMachineFromItsPartTable) {
    // A parent of 0 or more is itself a slot index: in the automatic machine slot 3 hangs on slot
    // 0 and slot 5 on slot 3.
    struct Part {
        int slot;
        const char* picture;
        int parent;  // -1 the layer
        int z;
        eng::Vec2 at;
    };
    struct Case {
        int kind;
        std::vector<Part> parts;
        int lidSlot;
        eng::Vec2 lidAnchor;
        int iceSlot, iceZ;
        eng::Vec2 firstIce, burst, hint;
    };
    const Case cases[] = {
        {kHand,
         {{0, "Mixer_Used_1_2.png", -1, 2, {210, 475}},
          {1, "Mixer_Used_1_1.png", -1, 2, {207, 573}},
          {2, "Mixer_Used_1_3.png", -1, 2, {210, 468}},
          {3, "Mixer_Used_1_7.png", -1, 2, {214, 649}},
          {4, "Mixer_Used_1_6.png", -1, 2, {210, 660}},
          {5, "Mixer_Used_1_4.png", -1, 2, {111, 696}},
          {6, "Mixer_Used_1_5.png", -1, 1, {328, 624}}},
         5,
         {0, 0},
         2,
         -1,
         {110, 90},
         {112, 242},
         {238, 771}},
        {kAuto,
         {{0, "Mixer_Used_2_2.png", -1, 0, {272, 573}},
          {1, "Mixer_Used_2_1.png", -1, 0, {271, 576}},
          {2, "Mixer_Used_2_3.png", -1, 0, {206, 701}},
          {3, "Mixer_Used_2_6.png", 0, -1, {143, 169}},
          {4, "Mixer_Used_2_4.png", -1, 0, {271, 632}},
          {5, "Mixer_Used_2_7.png", 3, -1, {232, 25}}},
         2,
         {0, 0.2f},
         5,
         5,
         {165, 129},
         {143, 262},
         {270, 713}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case reads first plays and index 0 from the log, so the sounds of the previous
        // machine have to go first.
        audio()->clearEvents();
        toThePopup();
        // Kept before the tap, because getVoiceId names the lid voice later in the case.
        const unsigned popupVoice = s->getVoiceId();
        const double t0 = now();
        // Kinds count from 1 and buttons from 0.
        tapNode(s->getPopup().buttons[c.kind - 1]);
        EXPECT_NEAR(stopTimeOf(popupVoice), t0, kNear);
        EXPECT_FALSE(s->getFlags().popupLock);
        EXPECT_FALSE(dispatcherOn());
        const auto& m = s->getMachine();
        ASSERT_EQ(m.kind, c.kind);
        // The hand machine has seven parts and the automatic one six, so slot 6 stays null for the
        // latter.
        EXPECT_EQ(m.slots[6] != nullptr, c.kind == kHand);
        for (const Part& part : c.parts) {
            SCOPED_TRACE(part.slot);
            eng::Sprite* node = m.slots[part.slot];
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(pictureOf(node), part.picture);
            EXPECT_EQ(node->getParent(),
                      part.parent < 0 ? static_cast<eng::Node*>(s) : m.slots[part.parent]);
            EXPECT_EQ(node->getLocalZOrder(), part.z);
            // Parts on the layer start 600 left of their place, slot 0 of the hand machine at 210
            // - 600 = -390. A part hung on another travels with its parent and needs no shift of
            // its own.
            if (part.parent < 0) {
                EXPECT_FLOAT_EQ(node->getPositionX(), part.at.x - 600);
            }
        }
        EXPECT_EQ(s->lid(), m.slots[c.lidSlot]);
        // A node turns about its anchor, so this point is the hinge that the opening angle is
        // applied to.
        EXPECT_EQ(s->lid()->getAnchorPoint(), c.lidAnchor);
        EXPECT_EQ(s->lid()->getTag(), 0) << "closed, never opened";
        // The crushed ice is there from the start but at scale 0; cranking or switching on makes
        // it grow.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(m.ice[i]->getParent(), m.slots[c.iceSlot]);
            EXPECT_EQ(m.ice[i]->getLocalZOrder(), c.iceZ);
            EXPECT_FLOAT_EQ(m.ice[i]->getScale(), 0);
        }
        EXPECT_EQ(m.ice[0]->getPosition(), c.firstIce);
        EXPECT_EQ(m.burst->getParent(), m.slots[c.iceSlot]);
        EXPECT_EQ(m.burst->getPosition(), c.burst);
        EXPECT_FLOAT_EQ(m.burst->getScale(), 0);
        EXPECT_EQ(m.pourStream->getParent(), s->jug());
        EXPECT_EQ(m.pourStream->getLocalZOrder(), 1);
        EXPECT_FLOAT_EQ(m.pourStream->getRotation(), -80);
        EXPECT_FALSE(m.pourStream->isActive());
        if (c.kind == kHand) {
            EXPECT_EQ(m.ice[1]->getTag(), 1);
            // The handle's tag starts at 1 and rises by one with each crank, reaching 4 after the
            // third.
            EXPECT_EQ(s->handle()->getTag(), 1);
            EXPECT_EQ(s->handle()->getAnchorPoint(), eng::Vec2(0, 0.9f));
            EXPECT_EQ(m.jugShadow->getParent(), s->iceCup());
            EXPECT_EQ(m.cubeTargets[1], eng::Vec2(177, 151));
        } else {
            EXPECT_EQ(m.cubeTargets[1], eng::Vec2(259, 650));
            EXPECT_EQ(m.cubeTargets[11], eng::Vec2(259, 650));
        }

        // The slide ends at 1.0 s (0.5 s wait, 0.5 s move). The later checks fall at about 2.05 s
        // for the voice and hint, 3.05 s for the end of the touch lock and 3.35 s for the buttons
        // at rest off screen.
        advance(1.05);
        for (const Part& part : c.parts) {
            if (part.parent >= 0) continue;
            EXPECT_EQ(m.slots[part.slot]->getPosition(), part.at) << part.slot;
        }
        EXPECT_EQ(s->getTray()->getPosition(), eng::Vec2(544, 442));
        EXPECT_NEAR(playedAt("Tool back.mp3", t0) - t0, 0.5, kNear);
        EXPECT_NEAR(playedAt("pop up Window close.mp3", t0) - t0, 0.6, 2 * kNear);
        advance(1.0);
        EXPECT_NEAR(playedAt("Open the lid.mp3") - t0, 2.0, kNear);
        EXPECT_EQ(s->getVoiceId(), effectsOf("Open the lid.mp3")[0].id);
        EXPECT_TRUE(s->getHintHand()->isVisible());
        EXPECT_TRUE(s->getHintRing()->isVisible());
        EXPECT_EQ(s->getHintHand()->getPosition(), c.hint);
        EXPECT_EQ(s->getPopup().panel->getPosition(), eng::Vec2(100000, 100000));
        EXPECT_FALSE(dispatcherOn());
        advance(1.0);
        EXPECT_TRUE(dispatcherOn());
        advance(0.3);
        EXPECT_EQ(s->getPopup().buttons[0]->getNumberOfRunningActions(), 0u);
        EXPECT_LT(s->getPopup().buttons[0]->getPositionX(), -400);
        EXPECT_GT(s->getPopup().buttons[1]->getPositionX(), 768 + 400);
    }
}

// Only a lid at tag 0 opens and only one at tag 20 closes; a tap on an opened lid is nothing.
TEST_F(CrusherTest, TheLidsOpenToTheirAnglesAndCloseIntoTheReadyStep) {
    struct Case {
        int kind;
        float open;
    };
    for (const Case& c : {Case{kHand, -75}, Case{kAuto, -120}}) {
        SCOPED_TRACE(c.kind);
        audio()->clearEvents();
        toThePopup();
        choose(c.kind);
        eng::Sprite* lid = s->lid();
        const double tOpen = now();
        tapNode(lid);
        // The tag becomes 10 at the tap and stays there while the lid stands open, so further taps
        // are refused. Pouring the cubes sets 20, which allows the closing tap, and that sets 10
        // again.
        EXPECT_EQ(lid->getTag(), 10);
        EXPECT_FALSE(s->getHintRing()->isVisible());
        advance(0.55);
        EXPECT_FLOAT_EQ(lid->getRotation(), c.open);
        EXPECT_EQ(playsOf("Tap button.mp3"), 2u);  // the choice and the lid
        // Only the hand machine speaks here, at 1.0 s.
        if (c.kind == kHand) {
            advance(0.5);
            EXPECT_NEAR(playedAt("Pour the ice cube into the ice crusher.mp3") - tOpen, 1.0, kNear);
            EXPECT_TRUE(s->getHintHand()->isVisible());
        } else {
            EXPECT_EQ(playsOf("Pour the ice cube into the ice crusher.mp3"), 0u);
        }
        EXPECT_EQ(s->getHintHand()->getPosition(), eng::Vec2(525, 438));
        tapNode(lid);
        advance(0.6);
        EXPECT_EQ(playsOf("Tap button.mp3"), 2u) << "an opened lid takes no tap";
        EXPECT_FLOAT_EQ(lid->getRotation(), c.open);

        dropTrayOnMachine();
        pourByTap();
        ASSERT_EQ(lid->getTag(), 20);
        // Read before closing, because the ready step moves the jug by an offset that differs
        // between the machines: (200, 130) or (100, 0).
        const eng::Vec2 jug = s->jug()->getPosition();
        const double tClose = now();
        tapNode(lid);
        EXPECT_EQ(lid->getTag(), 10);
        advance(0.55);
        EXPECT_FLOAT_EQ(lid->getRotation(), 0);
        advance(0.2);  // the ready step at 0.7 s, its moves 0.5 s
        EXPECT_FALSE(dispatcherOn());
        // This brings the time to 1.25 s after the tap, past the end of the ready step's moves at
        // 0.7 + 0.5 = 1.2 s.
        advance(0.5);
        if (c.kind == kHand) {
            EXPECT_GT(lid->getNumberOfRunningActions(), 0u) << "busy for good";
            EXPECT_EQ(lid->getTag(), 30);
            EXPECT_EQ(s->jug()->getPosition(), jug + eng::Vec2(200, 130));
            EXPECT_EQ(s->handle()->getPosition(), eng::Vec2(528, 754));
            EXPECT_GT(s->getSecondHand()->getNumberOfRunningActions(), 0u);
        } else {
            // The switch has no tag until this step; 30 is what makes it accept a tap.
            EXPECT_EQ(s->mixerSwitch()->getTag(), 30);
            EXPECT_EQ(s->jug()->getPosition(), jug + eng::Vec2(100, 0));
            EXPECT_EQ(s->mixerSwitch()->getPosition(), eng::Vec2(371, 632));
            EXPECT_EQ(s->getHintHand()->getPosition(), eng::Vec2(370, 635));
            advance(1.1);
            EXPECT_NEAR(playedAt("Switch it on 2.mp3") - tClose, 2.3, kNear);
        }
    }
}

// Three grabs, each pulled at least 10 below the handle: the ice grows in pairs, the third
// crank uses the handle up, and its done step 2.7 s later empties the machine.
TEST_F(CrusherTest, ThreeCranksGrowTheIceInPairsAndTheThirdHandsOverTheJug) {
    toThePopup();
    choose(kHand);
    openLid();
    dropTrayOnMachine();
    pourByTap();
    closeLid();
    eng::Sprite* handle = s->handle();
    const auto& m = s->getMachine();
    // Taken once and reused for the later grabs, which is possible because a crank turns the
    // handle without moving it from its place.
    const eng::Vec2 grab = viewPointOf(handle);

    // The pull is measured from the handle's own position (its anchor, near its top): a grab
    // above it must come more than 10 below it; the grab holds until the touch ends.
    ASSERT_EQ(handle->getPosition(), eng::Vec2(528, 754));
    const eng::Vec2 top = viewAt(eng::Vec2(548, 764));
    // From 764 to 746 the finger has travelled 18, but it is only 8 below the handle at 754, so
    // nothing happens. The next move, to 700, is 54 below and cranks within the same grab.
    const eng::Vec2 short8 = viewAt(eng::Vec2(548, 746));
    touchBegin(0, top.x, top.y);
    EXPECT_TRUE(s->getFlags().grab);
    touchMove(0, short8.x, short8.y);
    EXPECT_EQ(handle->getTag(), 1);
    EXPECT_TRUE(dispatcherOn());
    const eng::Vec2 far = viewAt(eng::Vec2(548, 700));
    touchMove(0, far.x, far.y);
    EXPECT_EQ(handle->getTag(), 2);
    // Waits out the 1 s lock of the first crank before the finger lifts.
    advance(1.1);
    touchEnd(0, far.x, far.y);
    EXPECT_FALSE(s->getFlags().grab);
    EXPECT_FLOAT_EQ(m.ice[0]->getScale(), 1);
    EXPECT_FLOAT_EQ(m.ice[1]->getScale(), 1);
    EXPECT_FLOAT_EQ(m.ice[2]->getScale(), 0);

    // The quotient is about 2.3094, its arc tangent 66.59 degrees, and adding 120 gives 186.59.
    // One crank turns the handle by twice that, about 373.17 degrees, and the turns add up: 746.35
    // after the second crank and 1119.52 after the third.
    const float a = std::atan((1024 / 1.1547005f) / 384.0f) * 57.2957795f + 120;
    EXPECT_NEAR(a, 186.59f, 0.01f);
    const int pairs[3][2] = {{0, 1}, {2, 3}, {4, 5}};
    double tCrank = 0;
    // The first crank was done above, so k = 1 and 2 are the second and third. The pair at index k
    // has just grown, hence ice up to index 3 and then up to index 5.
    for (int k = 1; k < 3; ++k) {
        SCOPED_TRACE(k);
        touchBegin(0, grab.x, grab.y);
        // View y runs downwards, so adding to it pulls the handle down. This first move already
        // cranks, which is why the time is read right after it.
        touchMove(0, grab.x, grab.y + 30);
        tCrank = now();
        touchMove(0, grab.x, grab.y + 60);  // the same grab cranks once
        EXPECT_EQ(handle->getTag(), 2 + k);
        EXPECT_FALSE(dispatcherOn());
        EXPECT_FLOAT_EQ(s->getSecondHand()->getScale(), 0);
        advance(0.15);
        for (int i = 0; i < 6; ++i) {
            const bool grown = i <= pairs[k][1];
            EXPECT_FLOAT_EQ(m.ice[i]->getScale(), grown ? 1.0f : 0.0f) << i;
        }
        EXPECT_FLOAT_EQ(m.burst->getScale(), 1);
        advance(0.9);
        EXPECT_NEAR(handle->getRotation3DX(), 2 * a * (k + 1), 0.01f);
        EXPECT_TRUE(dispatcherOn()) << "1 s lock";
        touchEnd(0, grab.x, grab.y + 60);
        // As 250 and not 255, the handle no longer accepts a grab, though it looks almost the
        // same.
        EXPECT_EQ(handle->getOpacity(), k < 2 ? 255 : 250);
        if (k == 1) {
            // At about 3.05 s after the second crank its done step, due at 2.7 s, is over. The jug
            // still has no tag, and slot 1 stands where the ready step left it, 200 to the right
            // of 207.
            advance(2.0);  // the second crank's done step passes without effect
            EXPECT_EQ(s->jug()->getTag(), eng::Node::INVALID_TAG);
            EXPECT_FLOAT_EQ(m.slots[1]->getPositionX(), 207 + 200);
        }
    }
    EXPECT_EQ(playsOf("Ice crush with Handle Machine.mp3"), 3u);
    touchBegin(0, grab.x, grab.y);
    EXPECT_FALSE(s->getFlags().grab) << "used up";
    touchEnd(0, grab.x, grab.y);

    // The loop left off 1.05 s after the third crank, so this lands one frame past 2.7 s.
    advance(2.7 - 1.05 + snow::kFrame);
    EXPECT_NEAR(playedAt("Empty it into the bowl.mp3") - tCrank, 2.7, kNear);
    advance(0.55);
    // Slots 0 and 2 are left out, as they do not leave with the rest.
    for (int i : {1, 3, 4, 5, 6}) EXPECT_LT(m.slots[i]->getPositionX(), -200) << i;
    advance(2.0);
    EXPECT_EQ(s->jug()->getPosition(), eng::Vec2(204, 512));
    EXPECT_EQ(s->iceCup()->getPosition(), eng::Vec2(203, 505));
    EXPECT_EQ(s->jug()->getTag(), 768);
    EXPECT_EQ(s->getBowl()->getPosition(), eng::Vec2(585, 481));
    EXPECT_TRUE(s->getBowl()->isVisible());
}

// One tap does the work of the three cranks: the ice grows pair by pair on its own, to 0.7 and not
// to full size, and the done step comes at 3.1 s. Touch stays locked until the jug has been handed
// over.
TEST_F(CrusherTest, TheSwitchCrushesForThreeSecondsAndHandsOverTheJug) {
    toThePopup();
    choose(kAuto);
    openLid();
    // The lid is open but no ice is in, so the switch has no tag yet and the tap must leave it
    // that way.
    tapNode(s->mixerSwitch());
    EXPECT_EQ(s->mixerSwitch()->getTag(), eng::Node::INVALID_TAG) << "not ready yet";
    dropTrayOnMachine();
    pourByTap();
    closeLid();
    const auto& m = s->getMachine();
    eng::Sprite* sw = s->mixerSwitch();
    // Drops the clicks of the preparation, so that the count of 1 below can only be the switch.
    audio()->clearEvents();

    const double t0 = now();
    tapNode(sw);
    EXPECT_EQ(sw->getTag(), 10);
    EXPECT_FALSE(s->getHintHand()->isVisible());
    tapNode(sw);
    EXPECT_EQ(playsOf("Tap button.mp3"), 1u) << "once";
    const auto loop = effectsOf("Ice crusher Machine.mp3");
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_TRUE(loop[0].loop);
    advance(0.15);
    EXPECT_EQ(pictureOf(sw), "Mixer_Used_2_5.png");
    EXPECT_FLOAT_EQ(m.ice[0]->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(m.ice[1]->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(m.ice[2]->getScale(), 0);
    EXPECT_FLOAT_EQ(m.burst->getScale(), 1);
    advance(1.0);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(m.ice[i]->getScale(), 0.7f) << i;

    // At 1.15 s so far; this goes to one frame past 3.1 s, when the voice has started and the loop
    // still runs. The loop stops only at 3.44 s.
    advance(3.1 - 1.15 + snow::kFrame);
    EXPECT_NEAR(playedAt("Empty it into the bowl.mp3") - t0, 3.1, kNear);
    EXPECT_FALSE(dispatcherOn());
    advance(0.15);
    EXPECT_EQ(pictureOf(sw), "Mixer_Used_2_4.png");
    advance(1.1);
    EXPECT_NEAR(stopTimeOf(loop[0].id) - t0, 3.44, kNear);
    // Slots 0, 3 and 5 are not listed: 3 hangs on 0 and 5 on 3, so the three move as one.
    for (int i : {1, 2, 4}) EXPECT_LT(m.slots[i]->getPositionX(), -200) << i;
    EXPECT_EQ(s->jug()->getPosition(), eng::Vec2(254, 512));
    EXPECT_EQ(s->jug()->getTag(), 768);
    EXPECT_EQ(s->getBowl()->getPosition(), eng::Vec2(585, 481));
    advance(2.0);
    EXPECT_TRUE(dispatcherOn());
}

}  // namespace
