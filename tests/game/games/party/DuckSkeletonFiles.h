#pragma once

// A small duck skeleton, written by the duck tests and the benchmark under both colours'
// names: one region of 80 x 60 standing on the root bone from y 10 to 70, so that a duck's
// bounding-box centre lies 40 (times its Y scale) above its position; and the three
// animations the scene plays: "Swing" and "Swing_EB" of 1 s, "Catch" of 0.8 s.

#include <string>

namespace party {

constexpr float kDuckRegionW = 80, kDuckRegionH = 60, kDuckRegionY = 40;

inline std::string duckSkeletonJson(const std::string& name) {
    auto animation = [](const char* id, double seconds) {
        return std::string("\"") + id +
               R"(": { "bones": { "root": { "rotate": [ { "time": 0, "angle": 0 }, { "time": )" +
               std::to_string(seconds) + R"(, "angle": 0 } ] } } })";
    };
    return R"({ "skeleton": { "hash": ")" + name + R"(", "spine": "3.6.53" },
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" } ],
  "skins": { "default": { "body": { "body": { "x": 0, "y": 40, "width": 80, "height": 60 } } } },
  "animations": { )" +
           animation("Swing", 1.0) + ", " + animation("Swing_EB", 1.0) + ", " +
           animation("Catch", 0.8) + " }\n}\n";
}

inline std::string duckSkeletonAtlas() {
    return "\nduck.png\nsize: 128,128\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
           "body\n  rotate: false\n  xy: 0, 0\n  size: 80, 60\n  orig: 80, 60\n  offset: 0, 0\n"
           "  index: -1\n";
}

}  // namespace party
