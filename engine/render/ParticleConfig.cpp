/*
 * Turns the top dictionary of a particle plist into a ParticleConfig. The config starts out with
 * its defaults, and a small reader overwrites a field only when its value is present and passes
 * the checks, so a bad value costs that one field and not the whole file. Refused keys are
 * collected in the caller's list. The emission rate depends on the particle count and the life, so
 * those two are read before it.
 */
#include "engine/render/ParticleConfig.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace eng {

namespace {

// Reads typed fields from one dictionary and appends the key of each refused one to a shared list.
// It holds references to both, so it must not outlive them.
class FieldReader {
public:
    FieldReader(const PlistValue& dict, std::vector<std::string>& problems)
        : dict_(dict), problems_(problems) {}

    // Reads a number that must satisfy `ok`; a missing field is a problem only if required.
    void number(const char* key, float& field, bool required = false,
                const std::function<bool(double)>& ok = nullptr) {
        const PlistValue* v = dict_.find(key);
        if (!v) {
            if (required) problems_.push_back(key);
            return;
        }
        auto n = v->asNumber();
        // The limit lies just under the largest float (about 3.4e38), so the cast below can't
        // overflow; infinities are refused here too.
        if (!n || *n > 3.0e38 || *n < -3.0e38 || (ok && !ok(*n))) {
            problems_.push_back(key);
            return;
        }
        field = static_cast<float>(*n);
    }

    void integer(const char* key, int& field, bool required, double lo, double hi) {
        // Goes through a float so that number() does the checking; a refused or missing value
        // brings the old one back unchanged. The range is tested before the fraction is cut off:
        // with 0..1, 0.5 is accepted and becomes 0, while 1.5 is refused.
        float f = static_cast<float>(field);
        number(key, f, required, [&](double n) { return n >= lo && n <= hi; });
        field = static_cast<int>(f);
    }

    // Colour channels are clamped into 0..1 rather than refused.
    void channel(const char* key, float& field) {
        number(key, field);
        // 1.5 becomes 1 without being reported, while a value that isn't a number is reported and
        // leaves the default. Variances pass through here as well.
        field = std::clamp(field, 0.0f, 1.0f);
    }

    void color(const char* prefix, Color4F& c) {
        std::string p(prefix);
        channel((p + "Red").c_str(), c.r);
        channel((p + "Green").c_str(), c.g);
        channel((p + "Blue").c_str(), c.b);
        channel((p + "Alpha").c_str(), c.a);
    }

    void flag(const char* key, bool& field) {
        const PlistValue* v = dict_.find(key);
        if (!v) return;
        auto b = v->asBool();
        if (!b) {
            problems_.push_back(key);
            return;
        }
        field = *b;
    }

    void text(const char* key, std::string& field) {
        const PlistValue* v = dict_.find(key);
        if (!v) return;
        auto s = v->asString();
        if (!s) {
            problems_.push_back(key);
            return;
        }
        field = *s;
    }

    bool has(const char* key) const { return dict_.find(key) != nullptr; }

private:
    const PlistValue& dict_;
    std::vector<std::string>& problems_;
};

bool nonNegative(double n) { return n >= 0; }

}  // namespace

ParticleConfig ParticleConfig::fromPlist(const PlistValue& dict, std::vector<std::string>& problems) {
    ParticleConfig c;
    FieldReader r(dict, problems);
    r.integer("maxParticles", c.totalParticles, true, 0, kMaxParticlesCap);
    // -1 is the only negative value let through, as it is the mark for endless emission; -0.5 is
    // reported and the default kept.
    r.number("duration", c.duration, true, [](double n) { return n >= 0 || n == -1; });
    r.number("particleLifespan", c.life, true, nonNegative);
    r.number("particleLifespanVariance", c.lifeVar);
    if (r.has("emissionRate")) {
        // number() returns nothing, so a longer problem list is the sign that the rate was
        // refused. A refused rate then counts as not given and is derived below.
        size_t before = problems.size();
        r.number("emissionRate", c.emissionRate, false, nonNegative);
        c.emissionRateGiven = problems.size() == before;
    }
    if (!c.emissionRateGiven) {
        // This rate fills the pool in about one lifetime: 100 particles living 2 seconds give 50
        // per second. The test for zero life avoids a division by zero.
        c.emissionRate = c.life > 0 ? static_cast<float>(c.totalParticles) / c.life
                                    : static_cast<float>(c.totalParticles);
    }
    r.text("textureFileName", c.textureFileName);
    r.color("startColor", c.startColor);
    r.color("startColorVariance", c.startColorVar);
    r.color("finishColor", c.endColor);
    r.color("finishColorVariance", c.endColorVar);
    r.number("startParticleSize", c.startSize);
    r.number("startParticleSizeVariance", c.startSizeVar);
    r.number("finishParticleSize", c.endSize);
    r.number("finishParticleSizeVariance", c.endSizeVar);
    r.number("rotationStart", c.startSpin);
    r.number("rotationStartVariance", c.startSpinVar);
    r.number("rotationEnd", c.endSpin);
    r.number("rotationEndVariance", c.endSpinVar);
    r.number("sourcePositionx", c.sourcePosition.x);
    r.number("sourcePositiony", c.sourcePosition.y);
    r.number("sourcePositionVariancex", c.posVar.x);
    r.number("sourcePositionVariancey", c.posVar.y);
    r.number("angle", c.angle);
    r.number("angleVariance", c.angleVar);
    r.integer("blendFuncSource", c.blendSource, false, 0, 0xFFFF);
    r.integer("blendFuncDestination", c.blendDestination, false, 0, 0xFFFF);
    // integer() needs an int to write to, and the range 0..1 keeps the cast back within the two
    // modes.
    int mode = static_cast<int>(c.mode);
    r.integer("emitterType", mode, false, 0, 1);
    c.mode = static_cast<EmitterMode>(mode);
    r.number("gravityx", c.gravity.x);
    r.number("gravityy", c.gravity.y);
    r.number("speed", c.speed);
    r.number("speedVariance", c.speedVar);
    r.number("radialAcceleration", c.radialAccel);
    r.number("radialAccelVariance", c.radialAccelVar);
    r.number("tangentialAcceleration", c.tangentialAccel);
    r.number("tangentialAccelVariance", c.tangentialAccelVar);
    r.flag("rotationIsDir", c.rotationIsDir);
    r.number("maxRadius", c.startRadius);
    r.number("maxRadiusVariance", c.startRadiusVar);
    r.number("minRadius", c.endRadius);
    r.number("minRadiusVariance", c.endRadiusVar);
    r.number("rotatePerSecond", c.rotatePerSecond);
    r.number("rotatePerSecondVariance", c.rotatePerSecondVar);
    return c;
}

}  // namespace eng
