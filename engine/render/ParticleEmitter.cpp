/*
 * Simulates a pool of particles held in a vector. Each update() first turns elapsed time into new
 * particles, then checks the duration, then ages and moves the whole pool, including particles
 * emitted in that same step. emitOne() draws the random values once and stores rates of change, so
 * ageing needs no further randomness. New particles go to the end and survivors keep their order,
 * so the vector runs from oldest to newest.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"

namespace eng {

namespace {

// Uniform in [-1, 1].
float randomMinus1To1() { return static_cast<float>(Random::next32() / 4294967295.0 * 2.0 - 1.0); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// One draw per channel in a fixed order, r to a. Adding or reordering draws changes what a given
// seed produces.
Color4F varied(const Color4F& base, const Color4F& var) {
    float r = clamp01(base.r + var.r * randomMinus1To1());
    float g = clamp01(base.g + var.g * randomMinus1To1());
    float b = clamp01(base.b + var.b * randomMinus1To1());
    float a = clamp01(base.a + var.a * randomMinus1To1());
    return {r, g, b, a};
}

}  // namespace

// A pool size of 0 keeps it empty even if something makes it active.
ParticleEmitter::ParticleEmitter() { config_.totalParticles = 0; }

ParticleEmitter::ParticleEmitter(const ParticleConfig& config) : config_(config), active_(true) {}

void ParticleEmitter::setConfig(const ParticleConfig& config) {
    config_ = config;
    // A negative count must become 0 before the cast, or it would turn into a huge size.
    size_t cap = static_cast<size_t>(std::max(0, config_.totalParticles));
    if (particles_.size() > cap) particles_.resize(cap);
}

void ParticleEmitter::stop() {
    active_ = false;
    // Drops the leftover fraction of an emission interval; the elapsed time stays readable until
    // reset().
    emitCounter_ = 0;
}

void ParticleEmitter::reset() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleEmitter::emitOne() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * randomMinus1To1());
    p.pos = {c.sourcePosition.x + c.posVar.x * randomMinus1To1(),
             c.sourcePosition.y + c.posVar.y * randomMinus1To1()};
    Color4F start = varied(c.startColor, c.startColorVar);
    Color4F end = varied(c.endColor, c.endColorVar);
    p.color = start;
    // Per-second rates are the whole change times this: red going from 1 to 0 over 2 seconds gives
    // -0.5. A particle with no lifetime gets rates of 0 and is dropped later in the same update().
    float inv = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                    (end.a - start.a) * inv};
    p.size = std::max(0.0f, c.startSize + c.startSizeVar * randomMinus1To1());
    // With the equal-to-start mark, deltaSize stays 0 and the size never changes; no random value
    // is drawn for the end size.
    if (c.endSize != ParticleConfig::kSizeEqualToStart) {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * randomMinus1To1());
        p.deltaSize = (endSize - p.size) * inv;
    }
    float startSpin = c.startSpin + c.startSpinVar * randomMinus1To1();
    float endSpin = c.endSpin + c.endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inv;

    float a = degreesToRadians(c.angle + c.angleVar * randomMinus1To1());
    if (c.mode == ParticleConfig::EmitterMode::GRAVITY) {
        float s = c.speed + c.speedVar * randomMinus1To1();
        p.dir = {std::cos(a) * s, std::sin(a) * s};
        p.radialAccel = c.radialAccel + c.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randomMinus1To1();
        // Replaces only the starting rotation; deltaRotation still comes from the two spin values.
        if (c.rotationIsDir) p.rotation = -radiansToDegrees(p.dir.getAngle());
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * randomMinus1To1();
        float endRadius = c.endRadius + c.endRadiusVar * randomMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * inv;
        p.angle = a;
        // Stored in radians per second, whatever the field name says, because update() adds it to
        // an angle in radians.
        p.degreesPerSecond = degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVar * randomMinus1To1());
    }
    particles_.push_back(p);
}

void ParticleEmitter::update(float dt) {
    // Written this way round so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0)) return;
    const size_t cap = static_cast<size_t>(std::max(0, config_.totalParticles));
    if (active_ && config_.emissionRate > 0) {
        const double interval = 1.0 / config_.emissionRate;
        // Time isn't saved up while the pool is full, so freed places don't cause a burst. At 10
        // per second, a step of 0.25 emits 2 particles and carries 0.05 over.
        if (particles_.size() < cap) emitCounter_ += dt;
        while (particles_.size() < cap && emitCounter_ >= interval) {
            emitOne();
            emitCounter_ -= interval;
        }
    }
    if (active_) {
        elapsed_ += dt;
        // Checked after emission, so even a duration of 0 emits for one step.
        if (config_.duration != ParticleConfig::kDurationInfinity && elapsed_ >= config_.duration) stop();
    }

    // Taken from the current config and not from each particle, so a mode changed by setConfig()
    // also applies to particles already alive.
    const bool gravityMode = config_.mode == ParticleConfig::EmitterMode::GRAVITY;
    size_t alive = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (gravityMode) {
            Vec2 radial;
            if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos.getNormalized();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
            // Velocity changes first and the position then uses the new velocity; swapping the two
            // lines would alter every path.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = {config_.sourcePosition.x + std::cos(p.angle) * p.radius,
                     config_.sourcePosition.y + std::sin(p.angle) * p.radius};
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        // Survivors are packed towards the front in place. alive never passes i, so no unread
        // particle is overwritten.
        particles_[alive++] = p;
    }
    particles_.resize(alive);
}

}  // namespace eng
