#include <gtest/gtest.h>

#include "DonutTestKit.h"
#include "engine/base/Random.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/render/ParticleSystem.h"
#include "levels/donut/Phase2_Part4.h"
#include "levels/donut/Phase2_Part5.h"
#include "toolkit/HintAnimation.h"

using eng::Vec2;

namespace {

using Fry = Phase2_Part4;

constexpr float kHeldAbove = 70;
constexpr Vec2 kOil(512, 686);
constexpr Vec2 kPlate(120, 670);
constexpr Vec2 kBin(146, 254);
constexpr Vec2 kNowhere(650, 370);
constexpr const char* kOpening = "To cook it quickly use the automatic frier.mp3";

class FryingTest : public donut::DonutFixture {
  protected:
    void SetUp() override {
        DonutFixture::SetUp();
        writeFile("smoke11.plist",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>duration</key><real>-1</real>"
                  "<key>maxParticles</key><integer>10</integer>"
                  "<key>particleLifespan</key><real>0.5</real>"
                  "</dict></plist>");
    }
    // The popup at rest, past its 1.6 s lock.
    Fry* ready() {
        Fry* s = open<Fry>();
        advance(1.7);
        return s;
    }
    // Fryer 1 chosen and the donuts on the tray.
    Fry* frying() {
        Fry* s = ready();
        tapNode(s->getDisc(1));
        advance(2.1);
        return s;
    }
    eng::Sprite* donut(Fry* s, int k) const { return s->getDonut(k).sprite; }
    // Lets donut k go with the finger at `finger` and checks that it lands, with `tag`, on
    // (x0 + r % xSpan, y0 + r % ySpan), replaying the seeded draws of the release.
    void expectLanding(Fry* s, int k, const Vec2& finger, int x0, int xSpan, int y0, int ySpan,
                       int tag) {
        const uint64_t seed = 900 + k * 7 + tag;
        eng::Random::seed(seed);
        const float x = float(x0) + float(eng::arc4random() % uint32_t(xSpan));
        const float y = float(y0) + float(eng::arc4random() % uint32_t(ySpan));
        touchNode(donut(s, k));
        moveAt(s, finger);
        eng::Random::seed(seed);
        upAt(s, finger);
        ASSERT_EQ(donut(s, k)->getTag(), tag);
        advance(0.35);
        EXPECT_FLOAT_EQ(donut(s, k)->getPositionX(), x);
        EXPECT_FLOAT_EQ(donut(s, k)->getPositionY(), y);
        advance(0.3);
    }
    // Picks donut k up and lets it go centred on `at`; the finger is 70 below.
    void dropAt(Fry* s, int k, const Vec2& at) {
        touchNode(donut(s, k));
        const Vec2 finger(at.x, at.y - kHeldAbove);
        moveAt(s, finger);
        upAt(s, finger);
    }
};

// The popup takes nothing but its two discs, once they rest; the choice only sets the bowl.
TEST_F(FryingTest, TheFryerChoiceSetsTheBowlAndBringsTheDonuts) {
    struct Case {
        int disc;
        int shape;  // var_ph2_SelectedShape; 9 is out of range and read as 1
        const char* bowl;
        const char* raw;
    };
    const Case cases[] = {
        {1, 3, "ph2_part4_buwl.png", "ph2_part4_fryItemAni_3_1.png"},
        {2, 9, "ph2_part4_buwl2.png", "ph2_part4_fryItemAni_1_1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disc);
        var_ph2_SelectedShape = c.shape;
        audio()->clearEvents();
        clearLog();
        Fry* s = open<Fry>();
        advance(0.45);
        EXPECT_EQ(effectsOf("pop up Window open.mp3").size(), 1u);
        advance(0.6);
        EXPECT_FLOAT_EQ(s->getDisc(1)->getPositionX(), 210);
        EXPECT_FLOAT_EQ(s->getDisc(2)->getPositionX(), 558);
        tapNode(s->getDisc(c.disc));
        EXPECT_EQ(s->getFryerChoice(), 0) << "locked for 1.6 s";
        advance(0.65);
        tapNode(s->getLevelButton());
        EXPECT_FALSE(s->isLeaving()) << "the popup holds the level button too";
        const auto opening = effectsOf(kOpening);
        ASSERT_EQ(opening.size(), 1u);

        const double t0 = now();
        tapNode(s->getDisc(c.disc));
        EXPECT_EQ(s->getFryerChoice(), c.disc);
        EXPECT_FALSE(s->isPopupOpen());
        EXPECT_EQ(pictureOf(s->getFryingSet().bowl), c.bowl);
        for (int k = 1; k <= Fry::kDonuts; ++k) {
            EXPECT_EQ(pictureOf(donut(s, k)), c.raw) << k;
            EXPECT_EQ(donut(s, k)->getTag(), Fry::kRaw) << k;
            EXPECT_EQ(donut(s, k)->getPosition(), Fry::traySpot(k)) << k;
            EXPECT_FLOAT_EQ(donut(s, k)->getScale(), 0) << k;
        }
        EXPECT_EQ(logCount("var_ph2_SelectedShape") > 0, c.shape == 9);
        advance(0.65);
        EXPECT_EQ(effectsOf("pop up Window close.mp3").size(), 1u);
        EXPECT_FLOAT_EQ(donut(s, 1)->getScale(), 0.9f);
        advance(0.6);
        const auto fry = effectsOf("Now fry it.mp3");
        ASSERT_EQ(fry.size(), 1u);
        EXPECT_NEAR(fry[0].time - t0, 1.2, 1.5 / 60);
        EXPECT_NEAR(stopTimeOf(opening[0].id), fry[0].time, 1e-9);
        EXPECT_GT(s->getPopup()->getPositionX(), 10000);
    }
}

// In the oil a donut is half-fried at 3 s, fried at 7 s and burnt at 11 s, when it smokes;
// meanwhile it bubbles, sizzles in a loop and cannot be taken.
TEST_F(FryingTest, ADonutInTheOilFriesOnItsTimetable) {
    Fry* s = frying();
    const Fry::Donut& d = s->getDonut(2);
    const double t0 = now();
    dropAt(s, 2, kOil);
    EXPECT_EQ(d.sprite->getTag(), Fry::kFrying);
    EXPECT_EQ(d.sprite->getLocalZOrder(), 1);
    const auto sizzle = effectsOf("fry sound.mp3");
    ASSERT_EQ(sizzle.size(), 1u);
    EXPECT_TRUE(sizzle[0].loop);
    advance(0.25);
    EXPECT_TRUE(d.overlay->isVisible());
    advance(0.7);
    touchNode(d.sprite);
    EXPECT_EQ(s->getHeldDonut(), 0) << "a frying donut cannot be taken";
    touchEnd(0, 0, 0);

    struct Moment {
        double at;
        int tag;
        int picture;
    };
    const Moment moments[] = {{2.9, Fry::kFrying, 1}, {3.1, Fry::kFrying, 2},
                              {6.9, Fry::kFrying, 2}, {7.1, Fry::kFried, 3},
                              {10.9, Fry::kFried, 3}, {11.1, Fry::kBurnt, 4}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        advance(t0 + m.at - now());
        EXPECT_EQ(d.sprite->getTag(), m.tag);
        EXPECT_EQ(pictureOf(d.sprite),
                  "ph2_part4_fryItemAni_1_" + std::to_string(m.picture) + ".png");
        EXPECT_EQ(d.smoke->isActive(), m.tag == Fry::kBurnt);
    }
}

// A released donut lands on a random spot of the band of the finger's height (strictly
// above 700, 600, 500, or lower), a fresh draw each time.
TEST_F(FryingTest, LandingSpotsFollowTheReleaseBand) {
    picture("ph2_part4_oillinbowl.png", 100, 400);  // reaches every band
    struct Case {
        float fingerY;
        int fryY, fryYSpan;
    };
    const Case cases[] = {
        {705, 750, 101}, {700, 650, 101}, {600, 550, 101}, {550, 550, 101}, {500, 500, 151}};
    Fry* s = frying();
    for (int k = 1; k <= 5; ++k) {
        const Case& c = cases[k - 1];
        SCOPED_TRACE(c.fingerY);
        expectLanding(s, k, Vec2(512, c.fingerY), 460, 111, c.fryY, c.fryYSpan, Fry::kFrying);
    }

    // Plated, once fried, by the same bands.
    const Case plates[] = {{705, 710, 71}, {700, 650, 101}, {550, 550, 101}, {450, 550, 101}};
    advance(7.0);
    for (int k = 1; k <= 4; ++k) {
        const Case& c = plates[k - 1];
        SCOPED_TRACE(c.fingerY);
        expectLanding(s, k, Vec2(120, c.fingerY), 110, 91, c.fryY, c.fryYSpan, Fry::kPlated);
    }
}

// Holding a donut freezes it: a fried one stays fried however long it is held, and burns
// 5 s after it goes back into the oil anywhere but on the plate.
TEST_F(FryingTest, AHeldDonutFreezesAndBurnsFiveSecondsAfterItGoesBack) {
    Fry* s = frying();
    const Fry::Donut& d = s->getDonut(1);
    dropAt(s, 1, kOil);
    advance(8.35);
    ASSERT_EQ(d.sprite->getTag(), Fry::kFried);
    const unsigned sizzle = effectsOf("fry sound.mp3").back().id;
    const Vec2 place = d.sprite->getPosition();  // where it shook when taken
    touchNode(d.sprite);
    EXPECT_EQ(s->getHeldDonut(), 1);
    EXPECT_EQ(d.sprite->getNumberOfRunningActions(), 0u) << "the shake stops at once";
    EXPECT_NEAR(stopTimeOf(sizzle), now(), 1e-9);
    EXPECT_FALSE(d.overlay->isVisible());
    EXPECT_EQ(d.sprite->getLocalZOrder(), 10);
    advance(0.1);
    EXPECT_NEAR(s->getHint()->roundMarker->getPositionX(), 159, 0.01) << "the plate is shown";
    advance(10.0);
    EXPECT_EQ(d.sprite->getTag(), Fry::kFried);

    const double t0 = now();
    moveAt(s, Vec2(kNowhere.x, kNowhere.y - kHeldAbove));
    upAt(s, Vec2(kNowhere.x, kNowhere.y - kHeldAbove));
    EXPECT_EQ(effectsOf("fry sound.mp3").size(), 2u);
    advance(0.5);
    EXPECT_LE(d.sprite->getPosition().distance(place), 0.5f) << "back to its place in the oil";
    EXPECT_TRUE(d.overlay->isVisible());
    advance(t0 + 4.9 - now());
    EXPECT_EQ(d.sprite->getTag(), Fry::kFried);
    EXPECT_FALSE(d.smoke->isActive());
    advance(0.25);
    EXPECT_EQ(d.sprite->getTag(), Fry::kBurnt);
    EXPECT_EQ(pictureOf(d.sprite), "ph2_part4_fryItemAni_1_4.png");
    EXPECT_TRUE(d.smoke->isActive());
}

// A burnt donut thrown in the bin comes back raw on its own tray spot, to be fried again;
// the burnt voice is heard at the first pick-up of a burnt donut only.
TEST_F(FryingTest, ABurntDonutGoesInTheBinAndComesBackRaw) {
    Fry* s = frying();
    dropAt(s, 3, kOil);
    advance(0.7);  // past the release's touch lock
    dropAt(s, 4, kOil);
    advance(11.2);
    const char* burntVoice = "Oh its burnt take it out in the plate.mp3";
    touchNode(donut(s, 3));
    EXPECT_EQ(effectsOf(burntVoice).size(), 1u);
    EXPECT_EQ(stopTimeOf(effectsOf("Now fry it.mp3").at(0).id), now());
    advance(0.1);
    EXPECT_NEAR(s->getHint()->roundMarker->getPositionX(), 146, 0.01) << "the bin is shown";
    moveAt(s, Vec2(kBin.x, kBin.y - kHeldAbove));
    upAt(s, Vec2(kBin.x, kBin.y - kHeldAbove));
    EXPECT_EQ(effectsOf("dust bin open.mp3").size(), 1u);
    EXPECT_EQ(donut(s, 3)->getTag(), Fry::kRaw);
    EXPECT_EQ(pictureOf(donut(s, 3)), "ph2_part4_fryItemAni_1_1.png");
    EXPECT_EQ(donut(s, 3)->getPosition(), Fry::traySpot(3));
    EXPECT_FLOAT_EQ(donut(s, 3)->getScale(), 0);
    advance(0.35);
    EXPECT_FLOAT_EQ(donut(s, 3)->getScale(), 1.0f) << "a binned donut comes back at 1";

    // A burnt one let go elsewhere goes back into the oil, sizzling and soon smoking again.
    advance(0.4);
    const size_t sizzles = effectsOf("fry sound.mp3").size();
    dropAt(s, 4, kNowhere);
    EXPECT_EQ(effectsOf(burntVoice).size(), 1u) << "once per visit";
    EXPECT_EQ(donut(s, 4)->getTag(), Fry::kBurnt);
    EXPECT_EQ(effectsOf("fry sound.mp3").size(), sizzles + 1);
    EXPECT_FALSE(s->getDonut(4).smoke->isActive());
    advance(0.35);
    EXPECT_TRUE(s->getDonut(4).smoke->isActive());

    advance(0.4);
    dropAt(s, 3, kOil);
    EXPECT_EQ(donut(s, 3)->getTag(), Fry::kFrying) << "fried again";
}

// Five donuts on the plate, in any order, offer the frosting scene; not four.
TEST_F(FryingTest, FivePlatedDonutsOfferTheFrostingScene) {
    Fry* s = frying();
    for (int k = 1; k <= Fry::kDonuts; ++k) {
        dropAt(s, k, kOil);
        advance(0.7);
    }
    // Dropped 0.7 s apart and plated 0.7 s apart, each is 7.8 to 9.2 s in the oil. Donuts
    // in the oil may overlap, and a touch takes the lowest-numbered one under it: each round
    // aims at the first unplated donut of the order and plates the one taken.
    advance(5.0);
    const int order[] = {2, 1, 3, 5, 4};
    for (int round = 1; round <= Fry::kDonuts; ++round) {
        int aim = 0;
        for (int k : order)
            if (!aim && donut(s, k)->getTag() != Fry::kPlated) aim = k;
        touchNode(donut(s, aim));
        const int taken = s->getHeldDonut();
        ASSERT_NE(taken, 0) << round;
        moveAt(s, Vec2(kPlate.x, kPlate.y - kHeldAbove));
        upAt(s, Vec2(kPlate.x, kPlate.y - kHeldAbove));
        EXPECT_EQ(donut(s, taken)->getTag(), Fry::kPlated) << taken;
        advance(0.7);
        if (round < Fry::kDonuts) {
            EXPECT_EQ(s->getNextButton()->getOpacity(), 0) << round;
        }
    }
    touchNode(donut(s, 1));
    EXPECT_EQ(s->getHeldDonut(), 0) << "a plated donut stays";
    touchEnd(0, 0, 0);
    advance(0.85);
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    tapNode(s->getNextButton());
    EXPECT_DOUBLE_EQ(untilFade(), 0.6);
    ASSERT_TRUE(settle());
    EXPECT_NE(screen<Phase2_Part5>(), nullptr);
    expectOnlyRunningSceneAlive();
}

// A cancelled touch lets a held donut go like a lift.
TEST_F(FryingTest, ACancelledTouchReleasesTheDonut) {
    Fry* s = frying();
    touchNode(donut(s, 2));
    moveAt(s, Vec2(kOil.x, kOil.y - kHeldAbove));
    const Vec2 v = viewOf(s, Vec2(kOil.x, kOil.y - kHeldAbove));
    touchCancel(0, v.x, v.y);
    EXPECT_EQ(s->getHeldDonut(), 0);
    EXPECT_EQ(donut(s, 2)->getTag(), Fry::kFrying);
    EXPECT_TRUE(s->getLevelButton()->isVisible());
}

}  // namespace
