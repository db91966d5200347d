// Cost of a frying frame: five donuts in the oil on their timetables (pictures swapped,
// shaking, bubbling overlays), the steam and the pulsing next button, nothing drawn.

#include <benchmark/benchmark.h>

#include <string>

#include "GameBenchKit.h"
#include "engine/base/Geometry.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "levels/donut/Phase2_Part4.h"

namespace {

// Fryer 1 chosen and the five donuts dropped into the oil 0.7 s apart; the last went in
// 0.7 s before it returns, so every donut is between 0.7 and 3.5 s into its timetable.
// False unless all five fry.
bool fryFive(GameBench& bench) {
    eng::Director* director = eng::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(Phase2_Part4::createScene());
        bench.frame();
    } else {
        bench.run(Phase2_Part4::createScene());
    }
    bench.advance(1.7);
    bench.tapFitted(210, 512);
    bench.advance(2.1);
    const eng::Vec2 oil = GameBench::fitted(512, 616);
    for (int k = 1; k <= Phase2_Part4::kDonuts; ++k) {
        const eng::Vec2 tray = Phase2_Part4::traySpot(k);
        const eng::Vec2 from = GameBench::fitted(tray.x, tray.y);
        bench.touchBegin(from.x, from.y);
        bench.touchMove(oil.x, oil.y);
        bench.touchEnd(oil.x, oil.y);
        bench.advance(0.7);
    }
    auto* scene = GameBench::layer<Phase2_Part4>();
    if (!scene) return false;
    for (int k = 1; k <= Phase2_Part4::kDonuts; ++k)
        if (scene->getDonut(k).sprite->getTag() != Phase2_Part4::kFrying) return false;
    return true;
}

void BM_DonutFryingFrame(benchmark::State& state) {
    GameBench bench;
    const char* pictures[] = {"common_round_img.png", "ph2_part4_oillinbowl.png",
                              "ph2_part4_plate.png",  "ph2_part4_Dustbeen.png",
                              "ph2_part4_buwl.png",   "next.png",
                              "level_btn.png"};
    for (const char* name : pictures) bench.picture(name, 100, 100);
    for (int stage = 1; stage <= 4; ++stage)
        bench.picture("ph2_part4_fryItemAni_1_" + std::to_string(stage) + ".png", 100, 100);
    if (!fryFive(bench)) {
        state.SkipWithError("the five donuts are not frying");
        return;
    }
    // The first donut burns 11 s after its drop: refill before that, outside the timing.
    int frames = 0;
    for (auto _ : state) {
        bench.frame();
        if (++frames == 6 * 60) {
            state.PauseTiming();
            if (!fryFive(bench)) state.SkipWithError("the five donuts are not frying");
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DonutFryingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
