/*
 * Makes autoreleased ParticleSystemQuad objects from a file or a ready config; the init result is
 * ignored, so a failed load still returns an object.
 */
#include "engine/render/ParticleSystemQuad.h"

namespace eng {

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* system = new ParticleSystemQuad();
    system->initWithFile(plistFile);
    system->autorelease();
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const ParticleConfig& config) {
    auto* system = new ParticleSystemQuad();
    system->initWithConfig(config);
    system->autorelease();
    return system;
}

}  // namespace eng
