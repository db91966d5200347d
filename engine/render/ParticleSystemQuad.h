#pragma once

#include <string>

#include "engine/render/ParticleSystem.h"

namespace eng {

// The quad-drawn particle system of the usual engines; headless, it behaves exactly like
// ParticleSystem.
class ParticleSystemQuad : public ParticleSystem {
public:
    // Autoreleased; never null (see ParticleSystem for missing or bad files).
    static ParticleSystemQuad* create(const std::string& plistFile);
    // Autoreleased, emitting with `config`.
    static ParticleSystemQuad* createWithConfig(const ParticleConfig& config);

protected:
    ParticleSystemQuad() = default;
};

}  // namespace eng
