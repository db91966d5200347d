// The donut decoration's costs: a painting move that stamps the icing brush once into the
// window-sized painted layer, and the final photo with its three files ("savedIMG1.png",
// "FinalfullImage.png" and the mask-cropped item picture) of a decorated donut.

#include <benchmark/benchmark.h>

#include <string>

#include "GameBenchKit.h"
#include "engine/base/Geometry.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "levels/donut/DonutChoices.h"
#include "levels/donut/Phase2_Part6.h"

namespace {

// The scene with its art at the sizes of the game's pictures, the opening voice over.
Phase2_Part6* openDecoration(GameBench& bench) {
    var_ph2_SelectedShape = 1;
    selected_cream = 1;
    bench.picture("ph2_part6_bg.png", 768, 1024);
    bench.picture("ph2_part5_mix_color_1_0.png", 330, 330);
    bench.picture("ph2_part5_mix_color_1_1.png", 330, 330);
    bench.picture("ph2_part5_Maskincrop_1.png", 340, 340);
    bench.picture("CommonPanel.png", 760, 200);
    bench.picture("next.png", 100, 100);
    for (int n = 1; n <= 8; ++n) {
        const std::string k = std::to_string(n);
        bench.picture("ph2_part6_DecorationPanel1_" + k + ".png", 120, 120);
        bench.picture("ph2_part6_DecorationPanel1_1" + k + ".png", 120, 120);
        bench.picture("ph2_part6_DecorationPanel3_" + k + ".png", 60, 60);
        bench.picture("ph2_part6_BurnSprite_4_" + k + ".png", 100, 100);
    }
    bench.run(Phase2_Part6::createScene());
    bench.advance(1.1);
    return GameBench::layer<Phase2_Part6>();
}

void BM_DonutPaintingMove(benchmark::State& state) {
    GameBench bench;
    Phase2_Part6* scene = openDecoration(bench);
    if (!scene) {
        state.SkipWithError("no decoration scene");
        return;
    }
    bench.tapFitted(143, 168.6f);  // icing 1
    const eng::Vec2 from = GameBench::fitted(381, 547);
    bench.touchBegin(from.x, from.y);
    if (scene->getSelectedItem() != 1 || scene->getPaintedLayer()->getPixel(381, 547).a == 0) {
        state.SkipWithError("the icing does not paint");
        return;
    }
    // Moves one unit apart: each stamps the brush once.
    bool right = false;
    for (auto _ : state) {
        right = !right;
        bench.touchMove(from.x + (right ? 1.0f : 0.0f), from.y);
    }
    bench.touchEnd(from.x, from.y);
}
BENCHMARK(BM_DonutPaintingMove)->Unit(benchmark::kMicrosecond);

void BM_DonutFinalPhoto(benchmark::State& state) {
    GameBench bench;
    Phase2_Part6* scene = openDecoration(bench);
    if (!scene) {
        state.SkipWithError("no decoration scene");
        return;
    }
    // Icing over the donut, then six pieces on it.
    bench.tapFitted(143, 168.6f);
    const eng::Vec2 a = GameBench::fitted(300, 500), b = GameBench::fitted(460, 600);
    bench.touchBegin(a.x, a.y);
    bench.touchMove(b.x, b.y);
    bench.touchEnd(b.x, b.y);
    for (int i = 0; i < 2; ++i) {  // next: the toppings, the pieces
        bench.tap(700, 512);
        bench.advance(0.6);
    }
    bench.tapFitted(469, 138.6f);  // piece 3
    for (int i = 0; i < 6; ++i) bench.tapFitted(320.0f + 25 * i, 520.0f + 10 * i);
    if (scene->getPieceCounter() != 4006) {
        state.SkipWithError("the pieces were not placed");
        return;
    }
    for (auto _ : state) {
        scene->TakeFinalPhoto();
        bench.drain();
    }
}
BENCHMARK(BM_DonutFinalPhoto)->Unit(benchmark::kMillisecond);

}  // namespace
