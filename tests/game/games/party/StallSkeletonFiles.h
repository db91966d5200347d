/*
 * Builds the two texts of a Spine skeleton, the JSON and its atlas, by joining strings, with no
 * file access of its own. The caller writes both under the same base name. The JSON depends on the
 * name passed in, while the atlas is the same for every animal. The two are tied by attachment
 * names: each one in the JSON needs a region of that name in the atlas.
 */
#pragma once

// A small skeleton for the balloon stall, written by its tests and its benchmark under every
// animal's skeleton names. Its hash is the name, so a node tells which files it came from.

#include <string>
#include <vector>

namespace party {

// Every animation (1 s each) and slot the stall names; a root bone and the shadows' bones.
inline std::string stallSkeletonJson(const std::string& name) {
    const std::vector<std::string> slots = {"Blue_Ballon", "Pink_Ballon", "1", "Red_Ballon",
                                            "Cap",         "Goggle",      "2", "10"};
    // Each bone at its own height (500, 510, ...), so that a shadow tells its bone.
    const std::vector<std::string> bones = {"face", "bone5", "Face", "Face_Uper_Part",
                                            "Face_Uper_PArt"};
    const std::vector<std::string> animations = {"Walk_step_1",
                                                 "Walk_step_2",
                                                 "Walk_step_3",
                                                 "Walk_step_2_EB",
                                                 "Walk_Lollipop_step_2_EB",
                                                 "Hi",
                                                 "Idle",
                                                 "Down",
                                                 "Happy_EB",
                                                 "Happy",
                                                 "Hi_EB",
                                                 "Left",
                                                 "Look_Around_EB",
                                                 "Look_Around",
                                                 "Right",
                                                 "Smile_EB",
                                                 "Smile",
                                                 "Up",
                                                 "Idle_Balloon_EB",
                                                 "Walk_Balloon_step_2_EB",
                                                 "Sad_EB"};
    // The name goes in unescaped, so it must hold no quote or backslash.
    std::string j = R"({ "skeleton": { "hash": ")" + name + R"(", "spine": "3.6.53" },
  "bones": [ { "name": "root" })";
    // The root is already in the list, so each bone can start with a comma. Names differing only
    // in case are separate bones: "face" is at 500, "Face" at 520.
    for (size_t i = 0; i < bones.size(); ++i)
        j += R"(, { "name": ")" + bones[i] + R"(", "parent": "root", "y": )" +
             std::to_string(500 + 10 * i) + " }";
    j += R"( ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" })";
    // No colour is given, so each slot starts opaque and its alpha changes only when code sets it.
    for (const std::string& s : slots)
        j += R"(, { "name": ")" + s + R"(", "bone": "root", "attachment": ")" + s + R"(" })";
    j += R"( ],
  "skins": { "default": { "body": { "body": { "y": 200, "width": 200, "height": 400 } })";
    // Centred at y 300, these span 290 to 310, inside the body's 0 to 400, so they don't enlarge
    // the skeleton's bounds.
    for (const std::string& s : slots)
        j += R"(, ")" + s + R"(": { ")" + s + R"(": { "y": 300, "width": 20, "height": 20 } })";
    j += R"( } },
  "animations": {)";
    for (size_t i = 0; i < animations.size(); ++i) {
        // The first entry takes no comma, as the object has just opened. Two equal keys move
        // nothing; the one at time 1 gives the animation its length.
        j +=
            (i ? ", \"" : " \"") + animations[i] +
            R"(": { "bones": { "root": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 0 } ] } } })";
    }
    return j + " }\n}\n";
}

inline std::string stallSkeletonAtlas() {
    std::string a =
        "\nstall.png\nsize: 512,512\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // Regions all lie at 0, 0 and overlap: only their names and sizes differ.
    auto region = [&](const std::string& name, int w, int h) {
        a += name + "\n  rotate: false\n  xy: 0, 0\n  size: " + std::to_string(w) + ", " +
             std::to_string(h) + "\n  orig: " + std::to_string(w) + ", " + std::to_string(h) +
             "\n  offset: 0, 0\n  index: -1\n";
    };
    region("body", 200, 400);
    // Keep this list in step with the slots in stallSkeletonJson; a slot added only there has no
    // region to load.
    for (const char* s :
         {"Blue_Ballon", "Pink_Ballon", "1", "Red_Ballon", "Cap", "Goggle", "2", "10"})
        region(s, 20, 20);
    return a;
}

}  // namespace party
