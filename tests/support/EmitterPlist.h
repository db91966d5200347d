#pragma once

// The particle files the tests write for the emitters they watch start and stop.

#include <string>

// A small emitter: `duration` s of emission (-1 emits until stopped), at most
// `maxParticles` particles living `lifespan` s, `rate` a second, drawn with `texture`
// ("" leaves the texture out).
inline std::string emitterPlist(double duration, int maxParticles = 20, double lifespan = 0.2,
                                double rate = 50, const std::string& texture = "spark.png") {
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\"><dict>"
        "<key>duration</key><real>" +
        std::to_string(duration) +
        "</real>"
        "<key>maxParticles</key><integer>" +
        std::to_string(maxParticles) +
        "</integer>"
        "<key>particleLifespan</key><real>" +
        std::to_string(lifespan) +
        "</real>"
        "<key>emissionRate</key><real>" +
        std::to_string(rate) + "</real>";
    if (!texture.empty()) plist += "<key>textureFileName</key><string>" + texture + "</string>";
    return plist + "</dict></plist>";
}
