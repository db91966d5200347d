/*
 * Plays celebration particle effects by two routes. setParticle hangs a new layer on a node and
 * arms it; the scheduler later calls burst, which reads the kind and position stored at that
 * moment and adds a window-scaled system with its sound. AddParticle has no layer, delay or sound:
 * it puts an unscaled system straight under the caller's parent.
 */
#include "toolkit/ParticleSetup.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/ParticleSystemQuad.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"

namespace {

constexpr const char* kTag = "ParticleSetup";

struct BurstKind {
    const char* sound;
    const char* file;
    int zOrder;
};

// These z-orders rank children within the layer, so a tool burst draws above a phase burst there.
constexpr BurstKind kPhaseBurst{"PARTICLE.mp3", "PhaseCompleteParticle.plist", 9990};
constexpr BurstKind kToolBurst{"PARTICLE 1.mp3", "ToolCompleteParticle.plist", 10000};

}  // namespace

ParticleSetup* ParticleSetup::create() {
    auto* layer = new (std::nothrow) ParticleSetup();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    // A layer whose init failed was never autoreleased, so it is freed here; deleting null does
    // nothing.
    delete layer;
    return nullptr;
}

ParticleSetup::~ParticleSetup() = default;

bool ParticleSetup::init() {
    return eng::Layer::init();
}

void ParticleSetup::ResetParticle(bool phaseComplete, const eng::Vec2& position, float delay) {
    isPhaseComplete = phaseComplete ? 1 : 0;
    particlePosition = position;
    // Re-arming a pending burst replaces it.
    scheduleOnce(schedule_selector(ParticleSetup::burst), delay);
}

void ParticleSetup::burst(float) {
    const BurstKind& kind = isPhaseComplete ? kPhaseBurst : kToolBurst;
    eng::Vec2 where = particlePosition;
    if (isPhaseComplete) {
        // A phase burst ignores the stored position: a 768 x 1024 window puts it at (384, 1024).
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        where = eng::Vec2(win.width / 2, win.height);
    }
    playSFX(kind.sound);
    eng::ParticleSystem* system = eng::ParticleSystemQuad::create(kind.file);
    system->setScaleX(ScreenRatio::RX());
    system->setScaleY(ScreenRatio::RY());
    system->setPosition(where);
    addChild(system, kind.zOrder);
}

void setParticle(eng::Node* node, const eng::Vec2& position, float delay, bool phaseComplete) {
    if (!node) {
        eng::logWrite(eng::LogPriority::Error, kTag, "setParticle without a node");
        return;
    }
    ParticleSetup* layer = ParticleSetup::create();
    if (!layer) return;
    // The node's reference keeps the autoreleased layer alive until the delayed burst fires.
    node->addChild(layer, 1000);
    layer->ResetParticle(phaseComplete, position, delay);
}

eng::ParticleSystem* AddParticle(eng::Node* parent, const std::string& file,
                                 const eng::Vec2& position, bool stopNow, bool removeWhenFinished,
                                 int zOrder) {
    if (!parent) {
        eng::logWrite(eng::LogPriority::Error, kTag, "AddParticle without a parent: " + file);
        return nullptr;
    }
    eng::ParticleSystem* system = eng::ParticleSystemQuad::create(file);
    system->setPosition(position);
    parent->addChild(system, zOrder);
    system->setAutoRemoveOnFinish(removeWhenFinished);
    if (stopNow) system->stopSystem();
    return system;
}
