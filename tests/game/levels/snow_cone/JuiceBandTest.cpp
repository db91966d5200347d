#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JuiceKit.h"
#include "engine/core/TransitionFade.h"
#include "engine/image/Texture2D.h"
#include "levels/snow_cone/Phase4_Part5.h"
#include "toolkit/AssetName.h"

namespace {

using cone::kFrame;
using cone::kIceCentre;

constexpr double kNear = 1.5 / 60;

using JuiceBandTest = cone::JuiceFixture;

TEST_F(JuiceBandTest, TheSceneBuildsTheShelfAndTheConeWithItsBands) {
    openScene(9, 1);
    EXPECT_EQ(callsOf("sendScreen").back().args, "[\"NibbleMidwayFeast : Phase4_Part4\"]");
    EXPECT_EQ(s->getShelf()->getLocalZOrder(), 2);
    EXPECT_EQ(s->getShelf()->getPosition(), eng::Vec2());
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(s->getBottle(k).sprite->getPosition(), eng::Vec2(160.0f + 370 * k, 872));
    // The pieces of bottle 4, in the bottle's own space.
    const Phase4_Part4::Bottle& b = s->getBottle(4);
    struct Piece {
        const eng::Sprite* sprite;
        const char* picture;
        eng::Vec2 at;
        int z;
    };
    const Piece pieces[] = {
        {b.label, "L4_Color_4_3.png", {166, 67}, -1},
        {b.flicker, "L4_Color_4_4.png", {173, 149}, -1},
        {b.neck, "L4_Color_4_1.png", {167, 225}, 2},
        {b.stream, "Pouring_4_1.png", {168, -132}, 2},
        {b.base, "L4_Color_4_6.png", {165, 23}, 2},
        {b.cap, "L4_Color_4_7.png", {165, 86}, 2},
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.picture);
        EXPECT_EQ(p.sprite->getParent(), b.sprite);
        EXPECT_EQ(p.sprite->getTexture()->getPath(), assetDir() + p.picture);
        EXPECT_EQ(p.sprite->getPosition(), p.at);
        EXPECT_EQ(p.sprite->getLocalZOrder(), p.z);
        EXPECT_FLOAT_EQ(p.sprite->getScale(), 1.0f);
    }
    EXPECT_FALSE(b.stream->isVisible());

    EXPECT_EQ(s->getCone()->getPosition(), eng::Vec2(395, 157));
    EXPECT_EQ(s->icePointInLayer(), kIceCentre);
    EXPECT_EQ(s->getIce()->getPosition(), eng::Vec2(189, 400));
    EXPECT_EQ(s->getIce()->getTexture()->getPath(), assetDir() + "Choise_ice_1_1.png");
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(s->getBand(n)->getTexture()->getPath(),
                  assetDir() + assetName("cut_shadow%d.png", n - 1));
        EXPECT_EQ(s->getBand(n)->getPosition(), eng::Vec2(189, 400));
        EXPECT_EQ(s->getBand(n)->getLocalZOrder(), 5);
        EXPECT_EQ(s->getBand(n)->getOpacity(), 0);
    }
    EXPECT_EQ(s->getBandCounter(), 1);
    EXPECT_FALSE(s->getColourIce()->isVisible());
    EXPECT_EQ(s->getNextButton()->getOpacity(), 0);
}

// Before the voice the shelf already moves; the voice at 1 s locks touch for 2 s.
TEST_F(JuiceBandTest, TheShelfWorksBeforeTheVoiceLocksTouch) {
    openScene();
    beginAt({400, 600});
    moveTo({350, 600});
    endAt({350, 600});
    EXPECT_FLOAT_EQ(shelfX(), -50);
    advance(1.1);
    EXPECT_NEAR(playedAt("Make your cone more intresting by adding varities of juice.mp3"), 1.0,
                kNear);
    EXPECT_FALSE(touchOn());
    advance(1.9);
    EXPECT_TRUE(touchOn());
}

// The shelf follows a drag above y 500 between x 100 and -9 times bottle 1's width (360);
// a refused move keeps the reference point, and every touch begins a new one.
TEST_F(JuiceBandTest, TheShelfScrollsWithinItsRange) {
    struct Move {
        eng::Vec2 to;
        float shelf;
    };
    struct Case {
        const char* name;
        float start;  // the shelf's x before the drag
        eng::Vec2 from;
        std::vector<Move> moves;
    };
    const Case cases[] = {
        {"left", 0, {400, 600}, {{{350, 600}, -50}, {{150, 600}, -250}}},
        {"right limit, then back from the last accepted point",
         0,
         {400, 600},
         {{{500, 600}, 100}, {{510, 600}, 100}, {{480, 600}, 80}}},
        {"the finger at y 500 or below", 0, {400, 600}, {{{300, 500}, 0}, {{300, 700}, -100}}},
        {"a drag begun low takes its own point", -100, {400, 300}, {{{380, 600}, -120}}},
        {"left limit never reached",
         -3000,
         {400, 600},
         {{{160, 600}, -3000}, {{161, 600}, -3239}, {{150, 600}, -3239}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetSnowConeState();
        ready();
        s->getShelf()->setPositionX(c.start);
        // An earlier touch far away: its point must not be the reference of the next drag.
        tapAt({700, 700});
        beginAt(c.from);
        for (const Move& m : c.moves) {
            moveTo(m.to);
            EXPECT_FLOAT_EQ(shelfX(), m.shelf) << m.to.x << ", " << m.to.y;
        }
        endAt(c.moves.back().to);
    }
}

// A tap is a touch whose sideways travel, truncated, lies in -9 to 9, however far it went
// up or down.
TEST_F(JuiceBandTest, ATapTravelsLessThanTenSideways) {
    struct Case {
        eng::Vec2 from, to;
        bool picks;
    };
    const Case cases[] = {
        {{520, 872}, {529.9f, 872}, true}, {{540, 872}, {530.1f, 872}, true},
        {{520, 872}, {530, 872}, false},   {{540, 872}, {530, 872}, false},
        {{530, 600}, {530, 900}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x - c.from.x) + ", " + std::to_string(c.to.y - c.from.y));
        resetSnowConeState();
        ready();
        audio()->clearEvents();
        beginAt(c.from);
        endAt(c.to);
        EXPECT_EQ(s->getChosenBottle(), c.picks ? 1 : 0);
        EXPECT_EQ(playsOf("Tap button.mp3"), c.picks ? 1u : 0u);
    }
}

// The pick and the pour, timed from the tap on bottle 1.
TEST_F(JuiceBandTest, APickSlidesLowersAndPoursTheBottle) {
    ready();
    audio()->clearEvents();
    const double t = now();
    tapBottle(1);
    const Phase4_Part4::Bottle& b = s->getBottle(1);
    EXPECT_EQ(s->getChosenBottle(), 1);
    EXPECT_NEAR(playedAt("Tap button.mp3"), t, kNear);
    EXPECT_FALSE(touchOn());
    advance(0.3);
    EXPECT_FLOAT_EQ(shelfX(), -150) << "bottle 1 at layer x 380";
    const std::string outline = assetDir() + "cut_shadow0.png";
    EXPECT_EQ(s->getBand(1)->getTexture()->getPath(), outline) << "not yet masked";
    frames(1);
    EXPECT_NE(s->getBand(1)->getTexture()->getPath(), outline);
    EXPECT_EQ(s->getColourIce()->getTexture()->getPath(), assetDir() + "Choise_Ice_Color_1_1.png");
    EXPECT_TRUE(s->getBand(1)->isFlippedY());
    EXPECT_EQ(b.sprite->getPosition(), Phase4_Part4::bottleHome(1) - eng::Vec2(0, 30));
    EXPECT_GT(b.flicker->getNumberOfRunningActions(), 0u);
    advance(0.1 + kFrame);
    EXPECT_EQ(b.cap->getPosition(), Phase4_Part4::capHome() - eng::Vec2(0, 10));
    EXPECT_TRUE(b.stream->isVisible());
    EXPECT_EQ(praisesSince(t).size(), 1u);
    EXPECT_NEAR(playedAt("add cream.mp3"), t + 0.4, kNear);
    EXPECT_TRUE(effectsOf("add cream.mp3")[0].loop);
    advance(0.25);
    EXPECT_EQ(s->getBand(1)->getOpacity(), 255);
    advance(1.1);
    EXPECT_NEAR(stopTimeOf(lastIdOf("add cream.mp3")), t + 1.68, kNear);
    EXPECT_EQ(b.stream->getTexture()->getPath(), assetDir() + "Pouring_1_3.png");
    EXPECT_EQ(s->getBandCounter(), 1);

    advance(1.1);  // the 2.4 s pour has ended
    EXPECT_FALSE(b.stream->isVisible());
    EXPECT_EQ(b.cap->getPosition(), Phase4_Part4::capHome());
    EXPECT_EQ(b.flicker->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s->getBandCounter(), 2);
    EXPECT_EQ(s->getBand(1)->getOpacity(), 255);
    // Band 2 blinks in the same juice and ends unseen.
    EXPECT_NE(s->getBand(2)->getTexture()->getPath(), assetDir() + "cut_shadow1.png");
    EXPECT_TRUE(s->getBand(2)->isFlippedY());
    // Two blinks: two separate runs of frames at 255, then 0 at 1.25 s.
    int peaks = 0;
    bool atPeak = false;
    for (int f = 0; f < 80; ++f) {
        frames(1);
        const bool peak = s->getBand(2)->getOpacity() == 255;
        if (peak && !atPeak) ++peaks;
        atPeak = peak;
    }
    EXPECT_EQ(peaks, 2);
    EXPECT_EQ(s->getBand(2)->getOpacity(), 0);
    EXPECT_EQ(b.sprite->getPosition(), Phase4_Part4::bottleHome(1) - eng::Vec2(0, 30))
        << "stays lowered";
    EXPECT_EQ(s->getChosenBottle(), 1);
    EXPECT_FALSE(touchOn());
    advance(0.3);
    EXPECT_TRUE(touchOn()) << "back 4.4 s after the tap";
}

// A shelf drag after a pour puts the lowered bottle back and chooses none; colours stay.
TEST_F(JuiceBandTest, ADragAfterAPourPutsTheBottleBack) {
    ready();
    pour(1);
    beginAt({400, 600});
    moveTo({390, 600});
    EXPECT_EQ(s->getChosenBottle(), 0);
    EXPECT_EQ(s->getBottle(1).sprite->getPosition(), Phase4_Part4::bottleHome(1));
    EXPECT_EQ(s->getBand(1)->getOpacity(), 255);
    endAt({390, 600});
}

// One bottle for all three bands; then bottles take no tap, the shelf still scrolls, and
// the next button, at once opaque, leads on.
TEST_F(JuiceBandTest, ThreePoursColourTheBandsAndOfferTheNextButton) {
    ready();
    tapAt(s->getNextButton()->getPosition());
    EXPECT_EQ(playsOf("other button.mp3"), 0u) << "not before the third band";
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("band " + std::to_string(n));
        pour(2);
        EXPECT_EQ(s->getBandCounter(), n + 1);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(s->getBand(i)->getOpacity(), i <= n ? 255 : 0);
    }
    EXPECT_EQ(s->getNextButton()->getOpacity(), 255);
    EXPECT_TRUE(written("Final_photo.png"));

    const size_t clicks = playsOf("Tap button.mp3");
    tapBottle(2);
    EXPECT_EQ(playsOf("Tap button.mp3"), clicks);
    EXPECT_EQ(s->getChosenBottle(), 2);
    const float x = shelfX();
    beginAt({400, 600});
    moveTo({300, 600});
    EXPECT_FLOAT_EQ(shelfX(), x - 100);
    endAt({300, 600});

    eng::Sprite* next = s->getNextButton();
    s = nullptr;
    nextInto<Phase4_Part5>(next);
}

}  // namespace
