#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/PlistValue.h"

namespace eng {

// The emitter settings of a particle effect file, with the defaults used for fields that
// are missing or unreadable. Keys are those of the common particle plist format; keys not
// listed here are skipped.
struct ParticleConfig {
    enum class EmitterMode { GRAVITY = 0, RADIUS = 1 };
    static constexpr float kDurationInfinity = -1.0f;
    static constexpr float kSizeEqualToStart = -1.0f;
    // Upper bound of "maxParticles", so that a bad file cannot ask for a huge pool.
    static constexpr int kMaxParticlesCap = 100000;

    float duration = kDurationInfinity;  // "duration", seconds; -1 = endless
    int totalParticles = 100;             // "maxParticles"
    float life = 1.0f;                    // "particleLifespan"
    float lifeVar = 0.0f;                 // "particleLifespanVariance"
    // "emissionRate" in particles per second; absent: totalParticles / life, or
    // totalParticles when life is 0.
    float emissionRate = 100.0f;
    bool emissionRateGiven = false;
    std::string textureFileName;          // "textureFileName"
    Color4F startColor{1, 1, 1, 1};       // "startColorRed" ... "startColorAlpha"
    Color4F startColorVar{0, 0, 0, 0};    // "startColorVarianceRed" ...
    Color4F endColor{1, 1, 1, 0};         // "finishColorRed" ...
    Color4F endColorVar{0, 0, 0, 0};      // "finishColorVarianceRed" ...
    float startSize = 16.0f;              // "startParticleSize"
    float startSizeVar = 0.0f;            // "startParticleSizeVariance"
    float endSize = kSizeEqualToStart;    // "finishParticleSize"
    float endSizeVar = 0.0f;              // "finishParticleSizeVariance"
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // "rotationStart"...
    Vec2 sourcePosition;                  // "sourcePositionx", "sourcePositiony"
    Vec2 posVar;                          // "sourcePositionVariancex", "...y"
    float angle = 90.0f;                  // "angle", degrees counter-clockwise from +x
    float angleVar = 0.0f;                // "angleVariance"
    int blendSource = 1;                  // "blendFuncSource" (GL enum, kept for callers)
    int blendDestination = 0x303;         // "blendFuncDestination"
    EmitterMode mode = EmitterMode::GRAVITY;  // "emitterType"
    // Gravity mode.
    Vec2 gravity;                         // "gravityx", "gravityy"
    float speed = 0, speedVar = 0;        // "speed", "speedVariance"
    float radialAccel = 0, radialAccelVar = 0;          // "radialAcceleration", "radialAccelVariance"
    float tangentialAccel = 0, tangentialAccelVar = 0;  // "tangentialAcceleration", "tangentialAccelVariance"
    bool rotationIsDir = false;           // "rotationIsDir"
    // Radius mode.
    float startRadius = 0, startRadiusVar = 0;  // "maxRadius", "maxRadiusVariance"
    float endRadius = 0, endRadiusVar = 0;      // "minRadius", "minRadiusVariance"
    float rotatePerSecond = 0, rotatePerSecondVar = 0;  // "rotatePerSecond", "rotatePerSecondVariance"

    // Reads the fields of a particle plist's top dictionary. Every field that is required
    // ("maxParticles", "duration", "particleLifespan") but missing, or present but not
    // readable or out of range, keeps its default and is named in `problems`.
    static ParticleConfig fromPlist(const PlistValue& dict, std::vector<std::string>& problems);
};

}  // namespace eng
