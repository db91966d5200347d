// Cost of a frame of hammer the mouse while its four mice idle (each a skeleton of seven
// bones and fourteen slots playing a looping animation), nothing drawn.

#include <benchmark/benchmark.h>

#include <string>

#include "GameBenchKit.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "games/target/phase_9.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

// The root is left out because mouseJson() writes it itself as the parent of these six.
const char* const kBones[] = {"body", "head", "arm_L", "arm_R", "leg_L", "leg_R"};
// The "body" slot is written separately, with its own larger size, which brings the total to
// fourteen. The names serve the JSON and the atlas alike, so the two stay in step.
const char* const kSlots[] = {"leg_L",      "leg_R",      "cloth_1",    "cloth_2",    "cloth_3",
                              "cloth_4",    "sleeve_L_1", "sleeve_R_1", "sleeve_L_3", "sleeve_R_3",
                              "sleeve_L_4", "sleeve_R_4", "head"};

// Every bone turns and moves in each of the game's four animations.
std::string mouseJson() {
    // The root opens the list, so it stands before the bones that name it as parent, and each
    // later entry can begin with a comma.
    std::string bones = R"({ "name": "root" })";
    std::string timelines;
    for (const char* b : kBones) {
        bones += std::string(R"(, { "name": ")") + b + R"(", "parent": "root", "y": 40 })";
        if (!timelines.empty()) timelines += ", ";
        // The rotation goes from 0 to 20 degrees and back within one second, so it loops without a
        // jump, while the translation climbs to 12 and starts again from 0.
        timelines += std::string("\"") + b + R"(": { "rotate": [ { "time": 0, "angle": 0 },
            { "time": 0.5, "angle": 20 }, { "time": 1, "angle": 0 } ], "translate": [
            { "time": 0, "x": 0, "y": 0 }, { "time": 1, "x": 0, "y": 12 } ] })";
    }
    std::string slots = R"({ "name": "body", "bone": "body", "attachment": "body" })";
    std::string skin = R"("body": { "body": { "width": 120, "height": 160 } })";
    for (const char* s : kSlots) {
        slots += std::string(R"(, { "name": ")") + s + R"(", "bone": "body", "attachment": ")" + s +
                 R"(" })";
        // Slot, attachment and atlas region share one name; a slot added here without a region in
        // mouseAtlas() would have no picture to find.
        skin += std::string(", \"") + s + R"(": { ")" + s + R"(": { "width": 40, "height": 40 } })";
    }
    std::string animations;
    // All four animations carry the same timelines, so the posing work does not depend on which
    // one the game plays.
    for (const char* name : {"Up_Down", "Down_to_UpIdeal", "Idle_EB", "Hammer_on_Head"}) {
        if (!animations.empty()) animations += ", ";
        animations += std::string("\"") + name + R"(": { "bones": { )" + timelines + " } }";
    }
    return R"({ "skeleton": { "spine": "3.6.53" }, "bones": [ )" + bones + R"( ], "slots": [ )" +
           slots + R"( ], "skins": { "default": { )" + skin + R"( } }, "animations": { )" +
           animations + " } }";
}

std::string mouseAtlas() {
    std::string atlas =
        "\nTaponMouse.png\nsize: 512,512\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // Every region starts at 0, 0 and they overlap on the page, which does not matter as nothing
    // is drawn. The sizes repeat those in the skin: 120 x 160 for the body, 40 x 40 for the rest.
    auto region = [&atlas](const std::string& name, int w, int h) {
        atlas += name + "\n  rotate: false\n  xy: 0, 0\n  size: " + std::to_string(w) + ", " +
                 std::to_string(h) + "\n  orig: " + std::to_string(w) + ", " + std::to_string(h) +
                 "\n  offset: 0, 0\n  index: -1\n";
    };
    region("body", 120, 160);
    for (const char* s : kSlots) region(s, 40, 40);
    return atlas;
}

void BM_HammerFrame(benchmark::State& state) {
    GameBench bench;
    // The skeleton files and pictures must be in place before phase_9::scene() builds the scene
    // that uses them.
    bench.writeFile("TaponMouse.json", mouseJson());
    bench.writeFile("TaponMouse.atlas", mouseAtlas());
    for (const char* picture : {"common_up.png", "phase9_hammer.png", "phase9_tree.png",
                                "phase9_part_2.png", "phase9_grass.png", "level_btn.png"})
        bench.picture(picture, 100, 100);
    bench.picture("phase9_i-pad.png", 1024, 768);
    bench.run(phase_9::scene());
    // Round 1 of set 1 popped, the mice idle, the targets armed: a frame while the child
    // looks for the first mouse.
    bench.advance(11.0);
    auto* game = GameBench::layer<phase_9>();
    // Checks that the setup got where it should, since a frame without skeletons or with the
    // targets still at scale 0 would give a time for other work.
    if (!game || !game->getMouse(4)->hasSkeleton() || game->getTapTarget(1)->getScale() == 0) {
        state.SkipWithError("the hammer game is not idling with four skeleton mice");
        return;
    }
    // The scene is not rebuilt between iterations, so a long run moves on through the game from
    // the 11 s mark.
    for (auto _ : state) bench.frame();
}
BENCHMARK(BM_HammerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
