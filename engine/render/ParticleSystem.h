#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/render/ParticleConfig.h"
#include "engine/render/ParticleEmitter.h"

namespace eng {

// A particle emitter on a node. Particles live in the node's own space, are simulated
// every frame while the node runs, and are counted, not drawn. A file that is missing or
// not a property list gives an empty, inactive system; a file with missing or bad fields
// uses the defaults of ParticleConfig for them. Either is logged in one line.
class ParticleSystem : public Node {
public:
    // Autoreleased; never null.
    static ParticleSystem* create(const std::string& plistFile);
    // Autoreleased, emitting with `config`.
    static ParticleSystem* createWithConfig(const ParticleConfig& config);

    // Ends emission; live particles age out.
    void stopSystem();
    // Starts emission over with no particles (an empty system stays empty).
    void resetSystem();
    // True while it emits.
    bool isActive() const { return emitter_.isActive(); }
    // The pool is full.
    bool isFull() const;
    size_t getParticleCount() const { return emitter_.getParticleCount(); }
    // When on, the system removes itself from its parent (with clean-up) once emission has
    // ended and no particle is alive.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // The file it was made from ("" when made from a config).
    const std::string& getPlistFile() const { return plistFile_; }
    // False when the file could not be read as a property list.
    bool isLoaded() const { return loaded_; }
    const ParticleConfig& getConfig() const { return emitter_.getConfig(); }
    // Replaces the settings; live particles keep their state.
    void setConfig(const ParticleConfig& config) { emitter_.setConfig(config); }
    const ParticleEmitter& getEmitter() const { return emitter_; }

    // Field accessors over getConfig(); setters take effect for new particles.
    float getDuration() const { return getConfig().duration; }
    void setDuration(float seconds);
    int getTotalParticles() const { return getConfig().totalParticles; }
    void setTotalParticles(int count);
    float getEmissionRate() const { return getConfig().emissionRate; }
    void setEmissionRate(float perSecond);
    float getLife() const { return getConfig().life; }
    void setLife(float seconds);
    const Vec2& getSourcePosition() const { return getConfig().sourcePosition; }
    void setSourcePosition(const Vec2& position);
    const Vec2& getPosVar() const { return getConfig().posVar; }
    void setPosVar(const Vec2& variance);
    const Vec2& getGravity() const { return getConfig().gravity; }
    void setGravity(const Vec2& gravity);
    const std::string& getTextureFileName() const { return getConfig().textureFileName; }

    // The simulation runs between these.
    void onEnter() override;
    void onExit() override;
    // Advances the simulation; may remove the system from its parent (auto-remove).
    void update(float dt) override;

protected:
    ParticleSystem();
    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config);

private:
    template <class F>
    void edit(F&& change);

    ParticleEmitter emitter_;
    std::string plistFile_;
    bool loaded_ = false;
    bool autoRemoveOnFinish_ = false;
};

}  // namespace eng
