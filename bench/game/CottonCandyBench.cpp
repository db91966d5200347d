// The cotton candy's costs: a frame of the machine scene while the stick is stirred (one move
// event and the frame, nothing drawn), and the wrap scene's final photo with its three files.

#include <benchmark/benchmark.h>

#include "GameBenchKit.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "levels/cotton_candy/CottonCandyChoices.h"
#include "levels/cotton_candy/Phase1_Part1.h"
#include "levels/cotton_candy/Phase1_Part2.h"

namespace {

// The scene is played by touches up to the stirring stage, then one held touch is moved for each
// timed frame. Both checks before the loop end the benchmark with an error if the play went
// astray, so a frame without stirring is never reported as a result.
void BM_CottonCandyStirFrame(benchmark::State& state) {
    GameBench bench;
    bench.picture("common_round_img.png", 200, 200);
    bench.picture("ph2_Machine1_butn.png", 80, 80);
    bench.picture("ph1_part1spoon.png", 100, 60);
    bench.picture("next.png", 100, 100);
    bench.picture("Ph1_Part1_StickThumb_1.png", 80, 120);
    bench.picture("Ph1_Part1_StickUse_1.png", 60, 400);
    for (int i = 1; i <= 8; ++i)
        bench.picture("ph2_ScrollInItem_" + std::to_string(i) + ".png", 120, 150);
    bench.run(Phase1_Part1::createScene());
    // Machine 1, its switch, flavour 1, the pour, next, stick 1, next.
    bench.advance(1.7);
    bench.tapFitted(210, 512);
    bench.advance(2.5);
    bench.tapFitted(362, 424.6f);
    bench.advance(2.5);
    bench.tapFitted(275, 998);
    bench.advance(2.5);
    // The pour is a drag, not a tap, from (333, 1048) to (550, 825).
    bench.touchBegin(333, GameBench::fittedY(1048));
    bench.touchMove(550, GameBench::fittedY(825));
    bench.touchEnd(550, GameBench::fittedY(825));
    bench.advance(3.0);
    bench.tapFitted(700, 512);
    bench.advance(2.5);
    bench.tapFitted(128, 127.6f);
    bench.advance(0.5);
    bench.tapFitted(700, 512);
    bench.advance(2.5);
    Phase1_Part1* scene = GameBench::layer<Phase1_Part1>();
    // This touch is not ended, because the moves in the timed loop continue it.
    bench.touchBegin(590, GameBench::fittedY(600));
    if (!scene || scene->getStirState() != Phase1_Part1::Stirring) {
        state.SkipWithError("the stick is not stirred");
        return;
    }
    bench.touchMove(594, GameBench::fittedY(600));
    // A single counted move is expected to bring the first cotton layer to opacity 2; any other
    // value means the move was not taken as a stir.
    if (scene->cottonLayers[0]->getOpacity() != 2) {
        state.SkipWithError("a move over the bowl does not stir");
        return;
    }
    bool left = false;
    for (auto _ : state) {
        // The first timed move goes to 586, since the check above left the finger at 594. After
        // that x swings between the two, so every event moves the finger by 8.
        left = !left;
        bench.touchMove(left ? 586.0f : 594.0f, GameBench::fittedY(600));
        bench.frame();
        // Never finished, so every move stirs.
        if (scene->cottonLayers[0]->getOpacity() > 240) scene->cottonLayers[0]->setOpacity(0);
    }
}
BENCHMARK(BM_CottonCandyStirFrame)->Unit(benchmark::kMicrosecond);

// The wrap scene is opened directly, without playing through the wrapping.
void BM_CottonCandyFinalPhoto(benchmark::State& state) {
    GameBench bench;
    bench.picture("Ph1_Part1_StickUse_1.png", 60, 400);
    bench.picture("ph1_part1_cottoncon_onstick_1.png", 320, 260);
    bench.picture("ph1_part2_Useitem_3_1.png", 420, 560);
    bench.picture("ph1_part2_Useitem_4_1.png", 160, 110);
    bench.picture("phase2_cuttingpart.png", 420, 640);
    bench.picture("ph1_bg.png", 768, 1024);
    // The choices outlive a scene, so they are reset before this one is created; otherwise a
    // benchmark run earlier could decide which pictures it uses.
    resetCottonCandyChoices();
    bench.run(Phase1_Part2::createScene());
    bench.advance(1.0);
    Phase1_Part2* scene = GameBench::layer<Phase1_Part2>();
    if (!scene) {
        state.SkipWithError("no wrap scene");
        return;
    }
    // No touches have put the bag and the bow on, so both are shown by hand to be drawn in the
    // photo.
    scene->bag->setVisible(true);
    scene->bow->setVisible(true);
    for (auto _ : state) {
        scene->TakeFinalPhoto();
        // Draining inside the timed loop counts the release of each photo's temporary objects and
        // keeps them from piling up over the iterations.
        bench.drain();
    }
}
BENCHMARK(BM_CottonCandyFinalPhoto)->Unit(benchmark::kMillisecond);

}  // namespace
