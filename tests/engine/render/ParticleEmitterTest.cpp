/*
 * Checks the particle emitter without a scene, by stepping it at 60 frames per second and counting
 * the live particles. Tests build a configuration with burst(), update the emitter through run(),
 * and compare counts, state flags or positions. Random numbers come from a shared generator, so a
 * test whose emitter uses them seeds it first and does not depend on the tests before it.
 */
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/render/ParticleEmitter.h"

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Fields not set here keep their defaults, so a test that needs motion or spread adds it to the
// returned configuration.
ParticleConfig burst(float duration, int total, float life, float rate) {
    ParticleConfig c;
    c.duration = duration;
    c.totalParticles = total;
    c.life = life;
    c.emissionRate = rate;
    c.emissionRateGiven = true;
    return c;
}

void run(ParticleEmitter& e, int frames) {
    for (int i = 0; i < frames; ++i) e.update(kFrame);
}

TEST(ParticleEmitterTest, EmitsAtItsRateUpToThePool) {
    Random::seed(7);
    ParticleEmitter e(burst(ParticleConfig::kDurationInfinity, 5, 100, 10));
    // 0.35 × 10 = 3.5 gives three whole particles. Lying midway between two births, the time
    // leaves room for rounding. After 60 more frames the rate alone would give 13, but the pool
    // stops at 5.
    run(e, 21);  // 0.35 s at 10 per second
    EXPECT_EQ(e.getParticleCount(), 3u);
    run(e, 60);
    EXPECT_EQ(e.getParticleCount(), 5u);
    EXPECT_TRUE(e.isActive());
}

TEST(ParticleEmitterTest, EmissionEndsAfterTheDurationAndParticlesAgeOut) {
    Random::seed(7);
    ParticleEmitter e(burst(0.5f, 100, 0.25f, 40));
    run(e, 29);
    EXPECT_TRUE(e.isActive());
    run(e, 1);  // 0.5 s
    EXPECT_FALSE(e.isActive());
    EXPECT_GT(e.getParticleCount(), 0u);
    // Finished needs both conditions: emission has ended and no particle is left alive.
    EXPECT_FALSE(e.isFinished());
    run(e, 15);  // 0.75 s: the last ones, born just before 0.5 s, live 0.25 s
    EXPECT_EQ(e.getParticleCount(), 0u);
    EXPECT_TRUE(e.isFinished());
}

TEST(ParticleEmitterTest, StopAndReset) {
    Random::seed(1);
    ParticleEmitter e(burst(ParticleConfig::kDurationInfinity, 50, 1, 30));
    run(e, 30);
    size_t alive = e.getParticleCount();
    ASSERT_GT(alive, 0u);
    e.stop();
    run(e, 1);
    EXPECT_FALSE(e.isActive());
    EXPECT_LE(e.getParticleCount(), alive);  // no new ones
    e.reset();
    EXPECT_TRUE(e.isActive());
    EXPECT_EQ(e.getParticleCount(), 0u);
    EXPECT_EQ(e.getElapsed(), 0.0);
}

TEST(ParticleEmitterTest, AnEmptyEmitterDoesNothing) {
    ParticleEmitter e;
    run(e, 60);
    EXPECT_FALSE(e.isActive());
    EXPECT_TRUE(e.isFinished());
    EXPECT_EQ(e.getParticleCount(), 0u);
}

TEST(ParticleEmitterTest, TheSeedRepeatsARun) {
    ParticleConfig c = burst(ParticleConfig::kDurationInfinity, 20, 2, 20);
    c.posVar = Vec2(50, 50);
    c.speed = 100;
    c.speedVar = 50;
    c.angleVar = 180;
    c.lifeVar = 1;
    auto positions = [&](uint64_t seed) {
        // Seeding right before the run makes both the births and the spread repeat exactly, so the
        // positions can be compared without a tolerance.
        Random::seed(seed);
        ParticleEmitter e(c);
        run(e, 40);
        std::vector<std::pair<float, float>> out;
        for (const Particle& p : e.getParticles()) out.emplace_back(p.pos.x, p.pos.y);
        return out;
    };
    auto a = positions(42);
    EXPECT_EQ(a, positions(42));
    EXPECT_NE(a, positions(43));
}

TEST(ParticleEmitterTest, GravityPullsParticles) {
    Random::seed(3);
    // At 1000 per second the single particle is born in the first frame, and its life of 10
    // outlasts the run. The tolerance below covers the frame steps and the time of birth: -100 × 1
    // / 2 = -50.
    ParticleConfig c = burst(ParticleConfig::kDurationInfinity, 1, 10, 1000);
    c.gravity = Vec2(0, -100);
    ParticleEmitter e(c);
    run(e, 60);
    ASSERT_EQ(e.getParticleCount(), 1u);
    // Free fall from rest for about one second: y near -g t^2 / 2.
    EXPECT_NEAR(e.getParticles()[0].pos.y, -50.0f, 3.0f);
    EXPECT_FLOAT_EQ(e.getParticles()[0].pos.x, 0.0f);
}

}  // namespace
}  // namespace eng
