#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

namespace eng {
class Node;
class ParticleSystem;
}  // namespace eng

// The celebration layer: after a delay, a phase-complete burst at the top centre or a
// tool-complete burst at a stored position, each with its sound. Every burst adds one
// particle system child, which stays until the layer goes with its scene.
class ParticleSetup : public eng::Layer {
public:
    // Allocates, runs init and autoreleases; null when init fails.
    static ParticleSetup* create();

    // Scenes may also allocate it themselves, then init and autorelease it.
    ParticleSetup() = default;
    ~ParticleSetup() override;
    // The layer's own set-up, nothing more.
    bool init() override;

    // Stores the kind and the position and arms the burst `delay` s from now (0: the next
    // frame). Armed again before it fires, it fires once, with the latest values.
    void ResetParticle(bool phaseComplete, const eng::Vec2& position, float delay);

    // Kind of the pending burst: non-zero = phase complete, 0 = tool complete.
    int isPhaseComplete = 0;
    // Where a tool-complete burst goes, in the layer's space.
    eng::Vec2 particlePosition;

private:
    void burst(float dt);
};

// A new ParticleSetup on `node` at z-order 1000, armed with ResetParticle. A null node is
// ignored (logged).
void setParticle(eng::Node* node, const eng::Vec2& position, float delay, bool phaseComplete);

// A particle system from the file, placed at the position (not scaled), added to the parent
// at the z-order (owned by it), removing itself when finished if asked, stopped at once if
// asked. A missing file gives an empty system. Null (logged) for a null parent.
eng::ParticleSystem* AddParticle(eng::Node* parent, const std::string& file,
                                 const eng::Vec2& position, bool stopNow, bool removeWhenFinished,
                                 int zOrder);
