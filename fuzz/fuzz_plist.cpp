// Property-list reader and particle settings on arbitrary bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/ParticleConfig.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::PlistValue root;
    std::string error;
    if (!eng::PlistReader::parse(reinterpret_cast<const char*>(data), size, root, error) || !root.isDict()) {
        return 0;
    }
    std::vector<std::string> problems;
    eng::ParticleConfig config = eng::ParticleConfig::fromPlist(root, problems);
    // A short, bounded simulation keeps every input fast while exercising the values read.
    config.totalParticles = std::min(config.totalParticles, 500);
    eng::Random::seed(1);
    eng::ParticleEmitter emitter(config);
    for (int i = 0; i < 20; ++i) emitter.update(1.0f / 60.0f);
    return 0;
}
