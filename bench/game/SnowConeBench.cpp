// Cost of the snow cone's freezer frame: while the bar runs (the check and the update every
// frame, the bar, the overlay, and all 36 cube pictures animating: the stage fades of the
// run, and at its start the restore fades left from the idle bar), and while it stands at
// 0 %. Nothing is drawn.

#include <benchmark/benchmark.h>

#include "GameBenchKit.h"
#include "engine/core/Scene.h"
#include "engine/render/ProgressTimer.h"
#include "levels/snow_cone/Phase4_Part1.h"

namespace {

// The switch at design (530, 418) under the tall-screen fit.
constexpr float kSwitchX = 530;
constexpr float kSwitchY = 1024 - (512 + (418 - 512) * 0.8f);
// The stage fades end 2.1 s into a run.
constexpr int kRunFrames = 126;

void tapSwitch(GameBench& bench) {
    bench.touchBegin(kSwitchX, kSwitchY);
    bench.touchEnd(kSwitchX, kSwitchY);
}

void BM_SnowConeFreezerFrame(benchmark::State& state) {
    GameBench bench;
    bench.picture("P1_FridgePart4_0.png", 100, 100);
    bench.picture("P1_FridgePart4_1.png", 100, 100);
    eng::Scene* scene = Phase4_Part1::createScene();
    bench.run(scene);
    auto* screen = static_cast<Phase4_Part1*>(scene->getChildren().front());
    bench.advance(1.0);
    tapSwitch(bench);
    int frame = 0;
    int64_t running = 0;
    for (auto _ : state) {
        bench.frame();
        running += screen->getFlags().freezerRunning;
        if (++frame < kRunFrames) continue;
        // Stopped early, drained to 0 and idle a little; then the next run.
        state.PauseTiming();
        tapSwitch(bench);
        bench.advance(1.0);
        if (screen->getFreezer().bar->getPercentage() != 0) state.SkipWithError("bar not drained");
        tapSwitch(bench);
        frame = 0;
        state.ResumeTiming();
    }
    // Should be 1: every timed frame is one of a running freezer.
    state.counters["running"] = benchmark::Counter(double(running) / double(state.iterations()));
}
BENCHMARK(BM_SnowConeFreezerFrame)->Unit(benchmark::kMicrosecond);

// The idle freezer at 0 %: every frame starts the 36 restore fades anew, about 430 in flight.
void BM_SnowConeFreezerIdleFrame(benchmark::State& state) {
    GameBench bench;
    bench.run(Phase4_Part1::createScene());
    bench.advance(1.0);
    for (auto _ : state) bench.frame();
}
BENCHMARK(BM_SnowConeFreezerIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
