#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/ParticleConfig.h"

namespace eng {

// One live particle, in the emitter's own space.
struct Particle {
    Vec2 pos;
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // Gravity mode.
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode.
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

// The emission model of a particle system, free of the scene graph: emits at the
// configured rate up to the pool size, ages and moves particles, ends emission after the
// duration. Randomness comes from eng::Random, so a fixed seed repeats a run.
class ParticleEmitter {
public:
    // An emitter that emits nothing and is inactive.
    ParticleEmitter();
    // An active emitter with `config`.
    explicit ParticleEmitter(const ParticleConfig& config);

    // Advances by `dt` seconds: emission while active, then ageing and motion.
    void update(float dt);
    // Ends emission; live particles age out.
    void stop();
    // Starts emission over with no particles and no elapsed time.
    void reset();

    // True while it emits (before the duration is over and until stop()).
    bool isActive() const { return active_; }
    // Emission has ended and no particle is alive.
    bool isFinished() const { return !active_ && particles_.empty(); }
    size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    // Seconds of emission so far.
    double getElapsed() const { return elapsed_; }
    const ParticleConfig& getConfig() const { return config_; }
    // Replaces the settings; the particles alive keep their state. A smaller pool drops the
    // newest particles.
    void setConfig(const ParticleConfig& config);

private:
    void emitOne();

    ParticleConfig config_;
    std::vector<Particle> particles_;
    bool active_ = false;
    double elapsed_ = 0;
    double emitCounter_ = 0;
};

}  // namespace eng
