/*
 * Connects a ParticleEmitter to the scene graph: it loads the settings from a file or takes them
 * ready-made, and forwards the node's frame updates to the emitter while the node is entered. A
 * file passes through reading, plist parsing, a dictionary check and field reading, and a failure
 * in the first three leaves the emitter empty. Single-setting changes go through edit(), so the
 * emitter's own setConfig() sees each of them.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PlistReader.h"

namespace eng {

namespace {
const char* const kTag = "ParticleSystem";
}

ParticleSystem::ParticleSystem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    // The result is ignored on purpose of the contract: a failed load still yields a usable, empty
    // node.
    system->initWithFile(plistFile);
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* system = new ParticleSystem();
    system->initWithConfig(config);
    system->autorelease();
    return system;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    emitter_ = ParticleEmitter(config);
    loaded_ = true;
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    plistFile_ = plistFile;
    // Cleared before anything can fail, so each early return leaves an inactive emitter and
    // loaded_ false.
    emitter_ = ParticleEmitter();
    loaded_ = false;
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(plistFile);
    std::vector<uint8_t> bytes;
    if (path.empty() || !files->readFile(path, bytes)) {
        logWrite(LogPriority::Error, kTag, "cannot read particle file: " + plistFile);
        return false;
    }
    PlistValue root;
    std::string error;
    if (!PlistReader::parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), root, error)) {
        logWrite(LogPriority::Error, kTag, "not a property list: " + plistFile + " (" + error + ")");
        return false;
    }
    if (!root.isDict()) {
        logWrite(LogPriority::Error, kTag, "not a particle dictionary: " + plistFile);
        return false;
    }
    std::vector<std::string> problems;
    ParticleConfig config = ParticleConfig::fromPlist(root, problems);
    if (!problems.empty()) {
        std::string fields;
        for (const std::string& p : problems) fields += (fields.empty() ? "" : ", ") + p;
        logWrite(LogPriority::Warn, kTag, "particle file " + plistFile + ": missing or bad " + fields +
                                              "; defaults used");
    }
    emitter_ = ParticleEmitter(config);
    loaded_ = true;
    return true;
}

void ParticleSystem::stopSystem() { emitter_.stop(); }

void ParticleSystem::resetSystem() {
    // The emitter's reset() would make an unloaded system active, and with its endless default
    // duration it would then never count as finished.
    if (loaded_) emitter_.reset();
}

bool ParticleSystem::isFull() const {
    // An empty system has a pool size of 0 and so reports itself as full.
    return emitter_.getParticleCount() >= static_cast<size_t>(std::max(0, getConfig().totalParticles));
}

// Changes a copy and hands it back whole, so that setConfig() can trim the pool when the count
// gets smaller.
template <class F>
void ParticleSystem::edit(F&& change) {
    ParticleConfig c = emitter_.getConfig();
    change(c);
    emitter_.setConfig(c);
}

// Compared with the emission time already elapsed: 2 seconds set after 3 have passed ends emission
// at the next update.
void ParticleSystem::setDuration(float seconds) { edit([&](ParticleConfig& c) { c.duration = seconds; }); }

void ParticleSystem::setTotalParticles(int count) {
    // Leaves the emission rate as it is, even one that was derived from the old count.
    edit([&](ParticleConfig& c) { c.totalParticles = std::clamp(count, 0, ParticleConfig::kMaxParticlesCap); });
}

void ParticleSystem::setEmissionRate(float perSecond) {
    edit([&](ParticleConfig& c) {
        // Zero, negative and NaN rates all become 0, which halts emission but leaves the system
        // active.
        c.emissionRate = perSecond > 0 ? perSecond : 0;
        c.emissionRateGiven = true;
    });
}

void ParticleSystem::setLife(float seconds) { edit([&](ParticleConfig& c) { c.life = std::max(0.0f, seconds); }); }

void ParticleSystem::setSourcePosition(const Vec2& position) {
    edit([&](ParticleConfig& c) { c.sourcePosition = position; });
}

void ParticleSystem::setPosVar(const Vec2& variance) { edit([&](ParticleConfig& c) { c.posVar = variance; }); }

// The emitter reads gravity at every step, so in gravity mode this also bends the paths of live
// particles.
void ParticleSystem::setGravity(const Vec2& gravity) { edit([&](ParticleConfig& c) { c.gravity = gravity; }); }

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) {
    emitter_.update(dt);
    // A system whose file failed to load is already finished, so with auto-remove on it goes at
    // its first update.
    if (autoRemoveOnFinish_ && emitter_.isFinished() && getParent()) {
        // The parent may hold the last reference; this one keeps the object alive until the
        // removal has returned.
        RefPtr<ParticleSystem> keep(this);
        removeFromParentAndCleanup(true);
    }
}

}  // namespace eng
