#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServingKit.h"
#include "engine/core/input/Device.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "levels/milkshake/MilkshakeScene.h"

namespace {

using eng::Color4B;
using eng::Vec2;
using milkshake_test::kBackgroundColour;
using milkshake_test::kFrontColour;
using milkshake_test::ServingFixture;

class Phase3_Part6PourTest : public ServingFixture {
protected:
    // Glass 1 picked, the sensor on.
    Phase3_Part6* toTilt() {
        Phase3_Part6* s = openServing();
        pickGlass(s, 1);
        advance(2.0);
        EXPECT_TRUE(eng::Device::isAccelerometerEnabled());
        return s;
    }
    void sample(double y) {
        tilt(0, y, -0.5);
        frames(1);
    }
    // The overlay's pixel at a point of the layer.
    static Color4B overlayAt(Phase3_Part6* s, const Vec2& p) {
        return s->getOverlay()->getPixel(int(p.x), int(p.y));
    }
    static eng::ParticleSystem* stream(Phase3_Part6* s) {
        for (eng::Node* child : s->getChildren())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(child)) return p;
        return nullptr;
    }
};

// Each sample turns the jar by 10 times the tilt's y, or by twice it while the jar keeps
// tipping further than at the sample before; above 0 it stands upright again; it pours only
// past -60.
TEST_F(Phase3_Part6PourTest, EachTiltSampleTurnsTheJarByItsGain) {
    struct Row {
        double y;
        float rotation;
        bool poured;
    };
    const Row rows[] = {
        {-1, -10, false},  {-1, -12, false}, {0, -12, false},  // tipping, then held: 2 x 0
        {0.5, -7, false},  {1, 0, false},                      // back, then past upright
        {-6, -60, false},                                      // exactly -60 does not pour
        {-0.5, -60, true},                                     // -61: poured, held at -60
        {5, -60, true},                                        // later samples are ignored
    };
    Phase3_Part6* s = toTilt();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.y);
        sample(r.y);
        for (eng::Sprite* part : {s->getJar(), s->getJarJuice(), s->getJarFront()})
            EXPECT_FLOAT_EQ(part->getRotation(), r.rotation);
        EXPECT_EQ(s->getJar()->getTag() == Phase3_Part6::kDone, r.poured);
        if (r.poured) continue;
        // The jar's juice slides 20 at the pour angle.
        const float shift = r.rotation * 20 / -60;
        expectNear(s->getJarJuice()->getPosition(), Vec2(504 - shift, 911 - shift), 0.001f);
    }
    expectNear(s->getJarJuice()->getPosition(), Vec2(484, 899));
    EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
    EXPECT_EQ(playsOf("Juice Pour.mp3"), 1u);
}

// The sensor comes 2 s into the step; a jar tapped before then has poured and keeps it off.
TEST_F(Phase3_Part6PourTest, TheSensorComesTwoSecondsIntoThePourUnlessTheJarWasTapped) {
    for (const bool tapFirst : {false, true}) {
        SCOPED_TRACE(tapFirst);
        Phase3_Part6* s = openServing();
        pickGlass(s, 1);
        if (tapFirst) tapNode(s->getJar());
        advance(1.8);
        EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
        advance(0.2);
        EXPECT_EQ(eng::Device::isAccelerometerEnabled(), !tapFirst);
        sample(-3);
        EXPECT_FLOAT_EQ(s->getJar()->getRotation(), tapFirst ? -60 : -30);
    }
}

TEST_F(Phase3_Part6PourTest, ATapAfterAPartialTiltTurnsTheJarAFurtherSixtyDegrees) {
    Phase3_Part6* s = toTilt();
    sample(-1);
    sample(-5);
    ASSERT_FLOAT_EQ(s->getJar()->getRotation(), -20);
    audio()->clearEvents();
    tapNode(s->getJar());
    EXPECT_EQ(playedFiles(), std::vector<std::string>{"Tap button.mp3"});
    EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
    sample(-1);  // no sample reaches the jar now
    tapNode(s->getJar());
    advance(1.0 + frame());
    for (eng::Sprite* part : {s->getJar(), s->getJarJuice(), s->getJarFront()})
        EXPECT_NEAR(part->getRotation(), -80, 0.01f);
    expectNear(s->getJarJuice()->getPosition(), Vec2(484, 899));
    EXPECT_EQ(playedFiles(), (std::vector<std::string>{"Tap button.mp3", "Juice Pour.mp3"}));
}

// The drink rises in the glass from its start to its end in 2.5 s under a stream of the
// juice's colour; the jar leaves, and the glass with its front and drink moves aside.
TEST_F(Phase3_Part6PourTest, ThePourFillsTheGlassAndMovesItAside) {
    struct Row {
        int glass;
        Vec2 start, end, moved;
    };
    const Row rows[] = {
        {1, {226, 393}, {251, 592}, {414, 531}},
        {5, {274, 364}, {286, 589}, {416, 528}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.glass);
        usedJuice = r.glass == 1 ? 3 : 8;
        Phase3_Part6* s = openServing();
        pickGlass(s, r.glass);
        EXPECT_EQ(s->getTiltHint()->getOpacity(), 255);
        tapNode(s->getJar());
        advance(1.0 + frame());
        EXPECT_EQ(s->getTiltHint()->getOpacity(), 0);
        eng::Sprite* juice = s->getGlassJuice();
        EXPECT_EQ(pictureOf(juice), milkshake::formatName("Juice_%d.png", usedJuice));
        expectNear(juice->getPosition(), r.start, 1.5f);
        eng::ParticleSystem* pour = stream(s);
        ASSERT_NE(pour, nullptr);
        EXPECT_EQ(pour->getPlistFile(), "JuicePar.plist");
        EXPECT_EQ(pour->getLocalZOrder(), 4);
        const eng::Color3B c = serving::juiceColour(usedJuice);
        EXPECT_EQ(pour->getConfig().startColor,
                  eng::Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1));
        EXPECT_EQ(pour->getConfig().endColor, pour->getConfig().startColor);
        EXPECT_FLOAT_EQ(pour->getDuration(), 2.3f);
        EXPECT_FLOAT_EQ(pour->getLife(), 0.5f);
        advance(2.5 + 2 * frame());
        expectNear(juice->getPosition(), r.end);
        EXPECT_EQ(s->getJarJuice()->getPosition(), MilkshakeScene::parked());
        expectNear(pour->getPosition(), Vec2(323, 831));

        audio()->clearEvents();
        advance(0.1 - frame());  // jarDone
        EXPECT_EQ(playsOf("PARTICLE 1.mp3"), 1u);
        EXPECT_FALSE(dispatcherOn());
        EXPECT_EQ(s->getJar()->getLocalZOrder(), 10);
        frames(1);
        EXPECT_GT(s->getJar()->getPositionX(), 768);
        EXPECT_FALSE(s->getJar()->isVisible());
        advance(0.5);
        expectNear(s->getGlass(r.glass)->getPosition(), r.moved);
        expectNear(s->getGlassFront(r.glass)->getPosition(), r.moved);
        expectNear(juice->getPosition(), r.end + (r.moved - serving::glassRow(r.glass).place));
        EXPECT_EQ(s->getStep(), 1);
        advance(0.1 + 2 * frame());
        EXPECT_EQ(s->getStep(), 2);
        EXPECT_EQ(playsOf("let's put the fluffy cream on it.mp3"), 1u);
    }
}

// Every frame of the pour the overlay holds the background and the glass's front with the
// glass's inside and the jar's inside erased; during the glass's move the hole follows it.
TEST_F(Phase3_Part6PourTest, TheOverlayErasesTheGlassAndTheJarFromTheSceneAroundThem) {
    Phase3_Part6* s = openServing();
    pickGlass(s, 1);
    frames(1);
    const Vec2 glass(214, 581);
    EXPECT_EQ(overlayAt(s, glass).a, 0) << "the glass's inside";
    EXPECT_EQ(overlayAt(s, glass + Vec2(70, 0)), kFrontColour) << "the front around it";
    EXPECT_EQ(overlayAt(s, Vec2(600, 200)), kBackgroundColour);
    EXPECT_EQ(overlayAt(s, s->getJar()->getPosition()).a, 0) << "the jar's inside";
    EXPECT_EQ(s->getToolBrush()->getPosition(), s->getJar()->getPosition());

    tapNode(s->getJar());
    advance(0.5);
    // The brush takes the jar's turn at each redraw, which comes before the frame's actions.
    EXPECT_NEAR(s->getToolBrush()->getRotation(), s->getJar()->getRotation(), 1.01f);
    EXPECT_LT(s->getToolBrush()->getRotation(), -20);
    advance(0.5 + 2.6 + 0.6 + 2 * frame());
    EXPECT_EQ(overlayAt(s, Vec2(414, 531)).a, 0) << "the hole moved with the glass";
    EXPECT_EQ(overlayAt(s, glass + Vec2(-70, 0)), kBackgroundColour);
    EXPECT_EQ(overlayAt(s, Vec2(505, 886)), kBackgroundColour) << "the jar has left the overlay";
}

}  // namespace
