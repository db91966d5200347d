#include <string>
#include <vector>

#include "DartsKit.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"

namespace {

using tg::DartsFixture;

class DartsThrowTest : public DartsFixture {
protected:
    // The dart in play once the first throw is possible.
    eng::Sprite* readyFirstDart(int stage) {
        open(stage);
        advance(2.1);
        return game->getDart(1);
    }
    // Where a marker is on screen, as the scene writes it (its x taken 44 smaller).
    eng::Vec2 markerPoint(int marker) const {
        eng::Sprite* m = game->getMarker(marker);
        eng::Vec2 p = game->getTarget()->convertToWorldSpace(m->getPosition());
        return eng::Vec2(p.x - 44, p.y);
    }
    static void expectNear(const eng::Vec2& a, const eng::Vec2& b) {
        EXPECT_NEAR(a.x, b.x, 0.01);
        EXPECT_NEAR(a.y, b.y, 0.01);
    }
};

// The landing draw by stage: 1-2 draw 1 to 30, 3-4 draw 1 to 31, 5 takes the low five bits.
TEST_F(DartsThrowTest, TheLandingIndexFollowsTheStagesRange) {
    struct Case {
        int stage;
        uint32_t r;
        int index;
    };
    const Case cases[] = {
        {1, 0, 1},   {1, 29, 30}, {1, 30, 1},           {2, 59, 30}, {2, 0xFFFFFFFFu, 16},
        {3, 30, 31}, {3, 31, 1},  {4, 61, 31},          {5, 31, 32}, {5, 32, 1},
        {5, 29, 30}, {5, 62, 31}, {5, 0xFFFFFFFFu, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " r " + std::to_string(c.r));
        EXPECT_EQ(phase6_hitview::landingIndexFor(c.stage, c.r), c.index);
    }
}

// 30 for the inner markers, 25 for the outer ones and for marker 15; misses give nothing.
TEST_F(DartsThrowTest, TheBarGainFollowsTheLandingIndex) {
    struct Case {
        int index;
        float gain;
    };
    const Case cases[] = {{1, 30}, {14, 30}, {15, 25}, {16, 25}, {29, 25},
                          {30, 0}, {31, 0},  {32, 0},  {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_FLOAT_EQ(phase6_hitview::barBonus(c.index), c.gain);
    }
}

// A hit: the dart flies to its marker, the hit sound after 0.5 s, the gain and the sparkle
// after 1 s; 1.5 s on the dart is put away and the next comes in; ready again at 2.3 s.
TEST_F(DartsThrowTest, AHitFliesToItsMarkerSoundsAndFillsTheBar) {
    eng::Sprite* dart = readyFirstDart(2);
    const double t = now();
    throwWith(3);  // marker 4
    EXPECT_EQ(game->getLandingIndex(), 4);
    EXPECT_FALSE(game->isThrowReady());
    EXPECT_FALSE(game->hasSwipedOverHand());
    EXPECT_TRUE(game->getOpenHand()->isVisible());
    EXPECT_FALSE(game->getClosedHand()->isVisible());
    EXPECT_FALSE(game->getExtraHand()->isVisible());
    const eng::Vec2 marker = markerPoint(4);
    expectNear(game->getLandingPoint(4), marker);
    expectNear(game->getLandingPoint(30), eng::Vec2(519, 577));

    advance(0.5 + kTol);
    expectNear(dart->getPosition(), eng::Vec2(marker.x, marker.y - 20));
    EXPECT_FLOAT_EQ(dart->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(dart->getRotation(), 110);
    EXPECT_EQ(game->getOpenHand()->getPosition(), eng::Vec2(512, 40));
    advance(0.4);
    const auto hit = playsSince(t);
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(hit[0].file, "hit sound.mp3");
    EXPECT_NEAR(hit[0].time - t, 0.5, kTol);

    const size_t children = game->getChildrenCount();
    advance(0.1);
    EXPECT_NEAR(stopTimeOf(hit[0].id) - t, 1.0, 2 * kTol);
    EXPECT_EQ(playedFiles(t + 0.9), std::vector<std::string>{"particle.mp3"});
    EXPECT_EQ(game->getChildrenCount(), children + 1);
    advance(0.55);  // 1.575 s
    EXPECT_FLOAT_EQ(percentage(), 30);
    EXPECT_FALSE(dart->isVisible());
    EXPECT_EQ(game->getDartCursor(), 2);
    advance(0.15);
    EXPECT_FLOAT_EQ(game->getDart(2)->getRotation(), 70);
    EXPECT_EQ(game->getDartsLeftLabel()->getString(), "4");
    advance(0.5);  // 2.225 s
    EXPECT_TRUE(game->getClosedHand()->isVisible());
    EXPECT_FALSE(game->isThrowReady());
    advance(0.1);
    EXPECT_TRUE(game->isThrowReady());

    // Darts 2 and 4 earn a praise voice 0.5 s after a hit: r mod 3.
    const double t2 = now();
    eng::Random::script({0, 1});
    swipe();
    advance(0.5 + kTol);
    const auto praise = playsSince(t2);
    ASSERT_FALSE(praise.empty());
    EXPECT_EQ(praise[0].file, "great .mp3");
    EXPECT_NEAR(praise[0].time - t2, 0.5, kTol);
}

// Over the top the dart passes behind the target and falls; beside it, it stops there. A
// miss voice follows after 0.5 s; no gain, no sparkle.
TEST_F(DartsThrowTest, MissesFlyToTheirPointsAndAskToTryAgain) {
    struct Case {
        int stage;
        uint32_t r;
        int index;
        eng::Vec2 end;
        int z;
        uint32_t voiceDraw;
        const char* voice;
    };
    const Case cases[] = {
        {2, 29, 30, {523, 476}, 1, 0, "take a aim .mp3"},
        {3, 30, 31, {522, 338}, 3, 1, "try hard .mp3"},
        {5, 31, 32, {521, 399}, 3, 7, "you need to focus more .mp3"},
        {5, 29, 30, {523, 476}, 1, 6, "you need to focus .mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " index " + std::to_string(c.index));
        eng::Sprite* dart = readyFirstDart(c.stage);
        const double t = now();
        eng::Random::script({c.r, c.voiceDraw});
        swipe();
        EXPECT_EQ(game->getLandingIndex(), c.index);
        if (c.index == 30) {
            advance(0.3 + kTol);
            expectNear(dart->getPosition(), eng::Vec2(519, 577));
            EXPECT_EQ(dart->getLocalZOrder(), 3);
        }
        advance(t + 0.75 - now());
        expectNear(dart->getPosition(), c.end);
        EXPECT_EQ(dart->getLocalZOrder(), c.z);
        const float k = c.stage == 5 ? 0.6f : (c.stage >= 3 ? 0.7f : 0.8f);
        EXPECT_FLOAT_EQ(dart->getScale(), k);
        advance(1.0);
        EXPECT_EQ(playedFiles(t), std::vector<std::string>{c.voice});
        EXPECT_FLOAT_EQ(percentage(), 0);
    }
}

// A lift 30 or more to the side throws the dart off screen that way; nothing is drawn for
// where it lands, so the next draw picks the miss voice.
TEST_F(DartsThrowTest, ASidewaysSwipeThrowsTheDartOffThatSide) {
    struct Case {
        float dx;
        eng::Vec2 end;
    };
    for (const Case& c : {Case{30, {1200, 450}}, Case{-45, {-150, 450}}, Case{29.5f, {}}}) {
        SCOPED_TRACE(c.dx);
        eng::Sprite* dart = readyFirstDart(2);
        const double t = now();
        eng::Random::script({1, 1});
        swipe(c.dx);
        advance(0.5 + kTol);
        if (c.dx == 29.5f) {  // still straight: r 1 lands on marker 2
            EXPECT_EQ(game->getLandingIndex(), 2);
            continue;
        }
        EXPECT_EQ(game->getLandingIndex(), 0);
        expectNear(dart->getPosition(), c.end);
        EXPECT_FLOAT_EQ(dart->getScale(), 0.7f);
        EXPECT_FALSE(game->isThrowReady());
        advance(1.2);
        EXPECT_EQ(playedFiles(t), std::vector<std::string>{"try hard .mp3"});
        EXPECT_EQ(game->getDartCursor(), 2);
    }
}

// Only a swipe that passed over the open hand counts, and only after a touch once began on
// the closed hand; after that, swipes may start anywhere.
TEST_F(DartsThrowTest, ASwipeThrowsOnlyOverTheOpenHandAfterTheClosedHandWasTouched) {
    eng::Sprite* dart = readyFirstDart(1);
    const eng::Vec2 held = dart->getPosition();
    // Begun beside the hand: the swipe crosses the open hand but the hand was never touched.
    downAt(game, {300, 80});
    moveAt(game, {530, 60});
    upAt(game, {300, 400});
    EXPECT_TRUE(game->hasSwipedOverHand());
    EXPECT_FALSE(game->hasTouchedHand());
    EXPECT_TRUE(game->isThrowReady());
    EXPECT_FALSE(game->getAimHint()->isVisible()) << "hidden for good once the hand is crossed";

    // A tap on the closed hand: touched, but a lift at the same height throws nothing.
    tapAt(game, {530, 80});
    EXPECT_TRUE(game->hasTouchedHand());
    advance(0.6);
    EXPECT_EQ(dart->getPosition(), held);

    // In a fresh stage: begun on the hand but never crossing the open one, nothing.
    open(1);
    advance(2.1);
    downAt(game, {530, 80});
    moveAt(game, {530, 300});
    upAt(game, {530, 400});
    EXPECT_FALSE(game->hasSwipedOverHand());
    advance(0.6);
    EXPECT_EQ(game->getDart(1)->getPosition(), held);

    // Now touched once: a swipe begun anywhere throws.
    downAt(game, {300, 200});
    moveAt(game, {530, 60});
    eng::Random::script({0});
    upAt(game, {300, 400});
    EXPECT_EQ(game->getLandingIndex(), 1);
    EXPECT_FALSE(game->isThrowReady());
}

// Before the first 2 s, and until 2.3 s after a throw, no swipe throws.
TEST_F(DartsThrowTest, NoThrowBeforeTheDartIsReady) {
    open(2);
    advance(1.9);
    swipe();
    advance(0.2);
    EXPECT_EQ(game->getLandingIndex(), 0);
    EXPECT_TRUE(game->hasSwipedOverHand());
    throwWith(0);
    EXPECT_EQ(game->getLandingIndex(), 1);
    advance(2.2);
    throwWith(5);
    EXPECT_EQ(game->getLandingIndex(), 1);
    EXPECT_EQ(game->getDartCursor(), 2);
    advance(0.2);
    throwWith(5);
    EXPECT_EQ(game->getLandingIndex(), 6);
}

}  // namespace
