#pragma once

// A small skeleton for the tests to write: bones "root" and "arm" (at (60, 20), turned 90
// degrees), slots "body" and "hand" (setup alpha 0x80), and three animations: "walk"
// (1 s, the arm turns 30 degrees and back), "wave" (2.5 s: the arm moves by (10, 5) and
// doubles its X scale by 2 s) and "raise" (a single key at 0, so 0 s).

#include <string>

namespace engine_ext_test {

inline std::string skeletonJson() {
    return R"({
  "skeleton": { "spine": "3.6.53" },
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 60, "y": 20, "rotation": 90 }
  ],
  "slots": [
    { "name": "body", "bone": "root", "attachment": "body" },
    { "name": "hand", "bone": "arm", "color": "ffffff80", "attachment": "hand" }
  ],
  "skins": { "default": {
    "body": { "body": { "x": 0, "y": 50, "width": 100, "height": 100 } },
    "hand": { "hand": { "width": 20, "height": 10 } }
  } },
  "animations": {
    "walk": { "bones": { "arm": { "rotate": [
      { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 30 }, { "time": 1.0, "angle": 0 } ] } } },
    "wave": { "bones": { "arm": {
      "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 2.5, "x": 10, "y": 5 } ],
      "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 2, "x": 2, "y": 1 } ] } } },
    "raise": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 45 } ] } } }
  }
})";
}

inline std::string skeletonAtlas(const std::string& page = "hero.png") {
    return "\n" + page + R"(
size: 256,128
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 2, 2
  size: 100, 100
  orig: 100, 100
  offset: 0, 0
  index: -1
hand
  rotate: false
  xy: 104, 2
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
)";
}

}  // namespace engine_ext_test
