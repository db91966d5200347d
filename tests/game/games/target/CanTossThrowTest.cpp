#include <cmath>
#include <string>
#include <vector>

#include "CanTossKit.h"

namespace {

using tg::CanTossFixture;

class CanTossThrowTest : public CanTossFixture {};

// Let go high, the ball is thrown in the next frame: its sprite then jumps for 1 s towards
// (its x, 300) with a height of 250 while it shrinks to half in 0.8 s. The update runs before
// the actions, so the jump is what is seen and what meets the cans: let go at (429, 760), the
// ball meets can 3 about 0.63 s later.
TEST_F(CanTossThrowTest, AThrownBallFollowsItsJumpAndMeetsCan3AfterAbout063s) {
    openActive();
    const double release = throwBall(2, {kThrowX, kThrowY});
    eng::Sprite* ball = game->getBall(2);
    frames(1);  // the throw's frame
    EXPECT_EQ(ball->getOpacity(), 250);
    EXPECT_TRUE(game->isThrowPending());
    EXPECT_TRUE(game->isVoiceAllowed());
    EXPECT_TRUE(hasFilter(ballBody(2), Filter::Flying));
    EXPECT_EQ(ball->getNumberOfRunningActions(), 1u);
    const eng::Vec2 start = ball->getPosition();
    EXPECT_NEAR(start.x, kThrowX, 2);
    EXPECT_NEAR(start.y, kThrowY, 3);

    double hit = -1;
    for (int k = 1; k <= 50 && hit < 0; ++k) {
        const double at = now();
        frames(1);
        if (game->getCan(3)->getOpacity() == 249) {
            hit = at;
            break;
        }
        const double t = k / 60.0;
        SCOPED_TRACE(k);
        EXPECT_NEAR(ball->getPositionX(), start.x, 1e-3);
        EXPECT_NEAR(ball->getPositionY(), start.y + (300 - start.y) * t + 1000 * t * (1 - t), 1e-2);
        EXPECT_NEAR(ball->getScaleX(), std::max(0.5, 1 - 0.5 * t / 0.8), 1e-4);
    }
    ASSERT_GT(hit, 0);
    EXPECT_NEAR(hit - release, 0.63, kTol);
    EXPECT_FALSE(game->isThrowPending());
    EXPECT_TRUE(game->isFallSoundPlaying());
    // Can 3 was the one the ball met (cans 1 and 2 below may have been pushed, not hit).
    EXPECT_NE(game->getCan(1)->getOpacity(), 249);
    EXPECT_NE(game->getCan(2)->getOpacity(), 249);
}

// A throw far from the cans: flying until it shrinks under 0.7, solid while above 420 and
// between 0.7 and 0.6, gone from 0.6; the miss voice at 0.6; lost once its body drops under
// 300 (its entry emptied, its body and sprite gone).
TEST_F(CanTossThrowTest, AMissedThrowChangesFilterAsItShrinksThenIsLost) {
    openActive();
    const double release = throwMiss();
    b2Body* body = ballBody(1);
    frames(1);  // the throw
    ASSERT_TRUE(game->isThrowPending());
    // Each change of filter with the scale that the frame's rules saw.
    struct Step {
        std::string filter;
        float scaleSeen;
    };
    std::vector<Step> steps = {{filterName(body), 1}};
    double missAt = -1;
    double lostAt = -1;
    while (now() - release < 2.0) {
        const double at = now();
        const float scale = game->getBall(1)->getScaleX();
        frames(1);
        if (!game->getBall(1)) {
            lostAt = at;
            break;
        }
        const std::string f = filterName(body);
        if (steps.back().filter != f) steps.push_back({f, scale});
        if (missAt < 0 && !game->isThrowPending()) missAt = at;
    }
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].filter, "flying");
    EXPECT_EQ(steps[1].filter, "solid");
    EXPECT_LT(steps[1].scaleSeen, 0.7f);
    EXPECT_GT(steps[1].scaleSeen, 0.689f);  // one frame shrinks it by 0.0104
    EXPECT_EQ(steps[2].filter, "gone");
    EXPECT_LE(steps[2].scaleSeen, 0.6f);
    EXPECT_GT(steps[2].scaleSeen, 0.589f);

    // 0.6 is reached 0.64 s after the throw; the next frame's rules see it: the miss voice.
    EXPECT_NEAR(missAt - release, 0.65, kTol);
    const auto miss = playsSince(missAt);
    ASSERT_EQ(miss.size(), 1u);
    EXPECT_NEAR(miss[0].time, missAt, 1e-9);

    ASSERT_GT(lostAt, 0);
    EXPECT_EQ(game->getLostBalls(), 1);
    EXPECT_EQ(game->getShadow(1), nullptr);
    int dynamicBodies = 0;
    for (b2Body* b = game->getWorld()->GetBodyList(); b; b = b->GetNext())
        dynamicBodies += b->GetType() == b2_dynamicBody;
    EXPECT_EQ(dynamicBodies, 5);
    EXPECT_EQ(game->getFallenCans(), 0);
}

// A hit by a scripted draw: the can's spin and velocity are 10 - 20 r / (2^32 - 1) each, the
// fall sound loops for 2.0 + 0.4 r / (2^32 - 1) s; both bodies bounce at 1.5 from then on, the
// can's damping drops to 1 and 1, and the ball's body jumps to its sprite with angle 0.
TEST_F(CanTossThrowTest, AHitKicksTheCanByTheRandomDraws) {
    const struct {
        std::vector<uint32_t> draws;  // spin, x, y, sound
        float spin, vx, vy;
        double sound;
    } cases[] = {
        {{0, 0xFFFFFFFFu, 0x80000000u, 0}, 10, -10, 0, 2.0},
        {{0xFFFFFFFFu, 0x40000000u, 0, 0xFFFFFFFFu}, -10, 5, 10, 2.4},
        {{0x80000000u, 0, 0xFFFFFFFFu, 0x80000000u}, 0, 10, -10, 2.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draws[0]);
        openActive();
        const eng::Vec2 at = betweenCans12();
        hover(2, at, 0.65f);
        eng::Random::script(c.draws);
        const double t = now();
        frames(1);

        EXPECT_EQ(eng::Random::scriptedLeft(), 0u);
        EXPECT_EQ(game->getCan(2)->getOpacity(), 249);
        EXPECT_EQ(game->getCan(1)->getOpacity(), 255);  // only the newer can of the two
        b2Body* can = canBody(2);
        EXPECT_NEAR(can->GetAngularVelocity(), c.spin, 1e-5);
        EXPECT_NEAR(can->GetLinearVelocity().x, c.vx, 1e-5);
        EXPECT_NEAR(can->GetLinearVelocity().y, c.vy, 1e-5);
        EXPECT_FLOAT_EQ(can->GetLinearDamping(), 1);
        EXPECT_FLOAT_EQ(can->GetAngularDamping(), 1);
        EXPECT_FLOAT_EQ(can->GetFixtureList()->GetRestitution(), 1.5f);
        b2Body* ball = ballBody(2);
        EXPECT_FLOAT_EQ(ball->GetFixtureList()->GetRestitution(), 1.5f);
        EXPECT_NEAR(ball->GetPosition().x, at.x / kPtm, 1e-4);
        EXPECT_NEAR(ball->GetPosition().y, at.y / kPtm, 1e-4);
        EXPECT_EQ(ball->GetAngle(), 0);

        std::vector<eng::AudioEvent> fall;
        for (const eng::AudioEvent& e : playsSince(t))
            if (e.file == "Can Shoot Fall Down.mp3") fall.push_back(e);
        ASSERT_EQ(fall.size(), 1u);
        EXPECT_NEAR(fall[0].time, t, 1e-9);
        EXPECT_TRUE(fall[0].loop);
        advance(2.5);
        EXPECT_NEAR(stopTimeOf(fall[0].id) - t, c.sound, kTol);
    }
}

// Which thrown ball may hit: one of scale 0.7 or less (any smaller too), only while no ball is
// held; over cans 1 and 2 at once, the newer can 2 is hit.
TEST_F(CanTossThrowTest, OnlyASmallThrownBallHitsAndOnlyTheFirstCanInListOrder) {
    const struct {
        float scale;
        bool holdBall1;
        bool hits;
    } cases[] = {
        {0.65f, false, true},  {0.7f, false, true},  {0.4f, false, true},
        {0.71f, false, false}, {0.65f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + (c.holdBall1 ? " held" : ""));
        openActive();
        if (c.holdBall1) downAt(game, ballAt(1));
        hover(2, betweenCans12(), c.scale);
        frames(2);
        EXPECT_EQ(game->getCan(2)->getOpacity(), c.hits ? 249 : 255);
        EXPECT_EQ(game->getCan(1)->getOpacity(), 255);
        EXPECT_EQ(game->getCan(3)->getOpacity(), 255);
        EXPECT_EQ(game->isFallSoundPlaying(), c.hits);
        if (c.holdBall1) upAt(game, ballAt(1));
    }
}

// The fall sound blocks hits for 2.2 s; a can once hit is never hit again, and left standing it
// is never counted.
TEST_F(CanTossThrowTest, ASecondHitWaitsTwoSecondsAndAHitCanIsNotHitAgain) {
    openActive();
    for (int n = 1; n <= 3; ++n) canBody(n)->SetEnabled(false);  // the cans stand still
    hover(2, canAt(2), 0.65f);
    frames(1);
    const double first = now() - frame();
    ASSERT_EQ(game->getCan(2)->getOpacity(), 249);

    advance(0.5);
    hover(3, canAt(1), 0.65f);
    advance(2.2 - (now() - first) - frame());
    EXPECT_EQ(game->getCan(1)->getOpacity(), 255);
    EXPECT_TRUE(game->isFallSoundPlaying());
    const double second = frameWhen([&] { return game->getCan(1)->getOpacity() == 249; }, 0.2);
    EXPECT_NEAR(second - first, 2.2, kTol);
    EXPECT_EQ(effectsOf("Can Shoot Fall Down.mp3").size(), 2u);

    // A hit lifts the ball's body to its sprite; held over the hit cans again, long after,
    // they are not hit a third time, and neither is counted.
    hover(2, canAt(2), 0.65f);
    hover(3, canAt(1), 0.65f);
    advance(3.0);
    EXPECT_EQ(effectsOf("Can Shoot Fall Down.mp3").size(), 2u);
    EXPECT_EQ(game->getFallenCans(), 0);
    EXPECT_EQ(game->getCan(3)->getOpacity(), 255);
}

// The voices: a miss by r AND 3, then the next fall of a can by r mod 3, which cuts the miss
// voice. The praise clears the flag that a throw set; a miss leaves it.
TEST_F(CanTossThrowTest, AMissThenAFallPlayTheirVoicesByTheDraw) {
    const struct {
        uint32_t missR;
        const char* miss;
        uint32_t praiseR;
        const char* praise;
    } cases[] = {
        {0, "o ho you missed it.mp3", 0, "so good.mp3"},
        {1, "ov no.mp3", 1, "some cans are remaning.mp3"},
        {2, "take a proper aim.mp3", 2, "yes you did it.mp3"},
        {7, "you missed it.mp3", 3, "so good.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.miss);
        openActive();
        const double release = throwMiss();
        eng::Random::script({c.missR});
        ASSERT_GE(frameWhen([&] { return !game->isThrowPending(); }, 1.0), 0);
        EXPECT_EQ(voices(release), std::vector<std::string>{c.miss});
        EXPECT_TRUE(game->isVoiceAllowed());
        const unsigned missId = playsSince(release).back().id;

        eng::Random::script({c.praiseR});
        knockOff(1);
        const double counted = frameWhen([&] { return game->getFallenCans() == 1; }, 2.0);
        ASSERT_GE(counted, 0);
        EXPECT_EQ(voices(release), std::vector<std::string>{c.miss});
        frames(1);  // the frame after the count changed
        EXPECT_EQ(voices(release), (std::vector<std::string>{c.miss, c.praise}));
        EXPECT_NEAR(playsSince(release).back().time, counted + frame(), 1e-9);
        EXPECT_NEAR(stopTimeOf(missId), counted + frame(), 1e-9);
        EXPECT_FALSE(game->isVoiceAllowed());

        // No throw since: the next fall is silent.
        knockOff(2);
        ASSERT_GE(frameWhen([&] { return game->getFallenCans() == 2; }, 2.0), 0);
        frames(2);
        EXPECT_EQ(voices(release).size(), 2u);
    }
}

// Balls sync 160 above their bodies, and go behind the tables (z 1) once they are both high
// and small; cans sync 40 above, turned by minus their body's angle.
TEST_F(CanTossThrowTest, SpritesFollowTheirBodiesWithTheirOffsets) {
    openActive();
    b2Body* can = canBody(1);
    can->SetEnabled(false);
    can->SetTransform(b2Vec2(11, 16), 0.5f);
    b2Body* ball = ballBody(3);
    ball->SetEnabled(false);
    game->getBall(3)->setOpacity(254);  // neither thrown nor lost where it is put
    const struct {
        float y;  // metres
        float scale;
        int z;
    } cases[] = {{14.0f, 0.65f, 100}, {15.0f, 0.75f, 100}, {15.0f, 0.65f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + " " + std::to_string(c.scale));
        game->getBall(3)->setScale(c.scale);
        ball->SetTransform(b2Vec2(20, c.y), 0);
        frames(1);
        EXPECT_EQ(ballAt(3), eng::Vec2(640, c.y * kPtm + 160));
        EXPECT_EQ(game->getBall(3)->getLocalZOrder(), c.z);
        EXPECT_EQ(canAt(1), eng::Vec2(352, 552));
        EXPECT_NEAR(game->getCan(1)->getRotation(), -0.5f * 57.29578f, 1e-4);
    }
}

}  // namespace
