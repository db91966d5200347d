/*
 * Builds the hero skeleton as text: heroJson() puts a skins block between fixed bones, slots,
 * events and animations, and heroAtlas() describes the page with the regions that the attachments
 * use. The skins can come from heroSkins() or heroSkinsArray(), so one skeleton can be read in
 * either form. Slot, attachment and region names have to agree across these texts, and tests
 * assert many of the numbers, so a change here usually needs one there.
 */
#pragma once

// Small skeleton and atlas texts that the tests write or read. Two bones ("root" and
// "arm", the arm turned 90 degrees at (60, 20)), two slots ("body" on the root, "hand" on
// the arm with setup alpha 0x80), and animations of different lengths.

#include <string>

namespace skeltest {

// The hand slot of the default skin gathers the different attachment kinds. "hand_open" has no x
// or y, so it relies on the reader's defaults, and "cloth2" refers to "cloth" by name. The red
// skin replaces only "hand", with width 40 instead of 20 and a red tint.
inline std::string heroSkins() {
    return R"({
      "default": {
        "body": { "body": { "x": 0, "y": 50, "width": 100, "height": 100 } },
        "hand": {
          "hand": { "x": 0, "y": 0, "width": 20, "height": 10, "color": "ffffffff" },
          "hand_open": { "width": 30, "height": 30 },
          "box": { "type": "boundingbox", "vertexCount": 4, "vertices": [0, 0, 1, 0, 1, 1, 0, 1] },
          "tip": { "type": "point", "x": 3, "y": 4, "rotation": 0 },
          "cloth": { "type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                     "vertices": [0, 0, 10, 0, 10, 10], "hull": 3, "width": 10, "height": 10 },
          "cloth2": { "type": "linkedmesh", "path": "cloth", "parent": "cloth", "skin": "default" },
          "clip": { "type": "clipping", "end": "hand", "vertexCount": 3, "vertices": [0, 0, 1, 0, 1, 1] },
          "trail": { "type": "path", "closed": false, "lengths": [1], "vertexCount": 3, "vertices": [0, 0, 1, 1, 2, 2] }
        }
      },
      "red": {
        "hand": { "hand": { "x": 0, "y": 0, "width": 40, "height": 10, "color": "ff0000ff" } }
      }
    })";
}

// The same skins in the array form of later exports.
inline std::string heroSkinsArray() {
    // Shorter than the object form: the point, mesh, linked mesh, clipping and path attachments
    // are absent, so tests of those kinds need heroSkins(). Here "hand" has no colour, where the
    // object form writes out "ffffffff".
    return R"([
      { "name": "default", "attachments": {
        "body": { "body": { "x": 0, "y": 50, "width": 100, "height": 100 } },
        "hand": {
          "hand": { "x": 0, "y": 0, "width": 20, "height": 10 },
          "hand_open": { "width": 30, "height": 30 },
          "box": { "type": "boundingbox", "vertexCount": 4, "vertices": [0, 0, 1, 0, 1, 1, 0, 1] }
        } } },
      { "name": "red", "bones": [], "attachments": {
        "hand": { "hand": { "x": 0, "y": 0, "width": 40, "height": 10, "color": "ff0000ff" } } } }
    ])";
}

// The argument is pasted unchanged after the "skins" key, so it must be one complete JSON value
// without a trailing comma.
inline std::string heroJson(const std::string& skins = heroSkins()) {
    // Curves appear in three spellings: an array of four numbers in walk, and in wave the word
    // "stepped" and a number followed by c2, c3 and c4. The array and the split form hold the same
    // values, 0.25, 0, 0.75 and 1.
    return R"({
  "skeleton": { "hash": "h4sh", "spine": "3.6.53", "width": 115, "height": 100, "images": "./img/" },
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "length": 50, "x": 60, "y": 20, "rotation": 90,
      "color": "989898ff", "somethingNew": [1, 2] }
  ],
  "slots": [
    { "name": "body", "bone": "root", "attachment": "body" },
    { "name": "hand", "bone": "arm", "color": "ffffff80", "attachment": "hand", "blend": "additive" }
  ],
  "ik": [ { "name": "reach", "bones": ["arm"], "target": "root" } ],
  "skins": )" +
           skins + R"(,
  "events": { "step": { "int": 1, "float": 0.5, "string": "left" } },
  "animations": {
    "walk": {
      "bones": { "arm": { "rotate": [
        { "time": 0, "angle": 0 },
        { "time": 0.5, "angle": 30, "curve": [0.25, 0, 0.75, 1] },
        { "time": 1.0, "angle": 0 } ] } },
      "events": [ { "time": 0.5, "name": "step" } ]
    },
    "wave": {
      "bones": { "arm": {
        "translate": [ { "time": 0, "x": 0, "y": 0, "curve": "stepped" }, { "time": 2.5, "x": 10, "y": 5 } ],
        "scale": [ { "time": 0, "x": 1, "y": 1, "curve": 0.25, "c2": 0, "c3": 0.75, "c4": 1 },
                   { "time": 2, "x": 2, "y": 1 } ] } },
      "slots": { "hand": {
        "attachment": [ { "time": 1, "name": "hand_open" } ],
        "color": [ { "time": 0, "color": "ff000040" } ] } },
      "ik": { "reach": [ { "time": 0.2, "mix": 1 } ] },
      "deform": { "default": { "hand": { "cloth": [ { "time": 0.1, "vertices": [1, 2] } ] } } },
      "drawOrder": [ { "time": 3.0, "offsets": [ { "slot": "hand", "offset": -1 } ] } ]
    },
    "raise": {
      "bones": { "arm": { "rotate": [ { "time": 0, "angle": 45 } ] } }
    }
  }
})";
}

// The packer's older form: indented region fields, xy/size/orig/offset.
inline std::string heroAtlas() {
    // The raw string starts with a line break, so the parser meets an empty line before the page
    // name. "hand" is turned and trimmed: 10 by 20 pixels are left of 12 by 22, and the offset 1,
    // 2 leaves one column on the far side and no row. "cloth" omits rotate, orig, offset and
    // index, so a reader has to manage without them.
    return R"(
hero.png
size: 256,128
format: RGBA8888
filter: Linear,MipMapLinearLinear
repeat: none
body
  rotate: false
  xy: 2, 2
  size: 100, 100
  orig: 100, 100
  offset: 0, 0
  index: -1
hand
  rotate: true
  xy: 104, 2
  size: 10, 20
  orig: 12, 22
  offset: 1, 2
  index: -1
hand_open
  rotate: false
  xy: 130, 2
  size: 30, 30
  orig: 30, 30
  offset: 0, 0
  index: -1
cloth
  xy: 170, 2
  size: 10, 10
)";
}

}  // namespace skeltest
