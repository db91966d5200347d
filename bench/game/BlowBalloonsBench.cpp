// Cost of a blow-balloons frame while a balloon inflates: the frame animation, the busy
// guard, the hint hands' bobbing and path loop, the per-frame completion check; nothing
// drawn. Each run of 2 s of inflation starts on a fresh scene (outside the timing).

#include <benchmark/benchmark.h>

#include <cstdio>

#include "GameBenchKit.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "games/party/phase_2.h"

namespace {

constexpr int kInflatingFrames = 120;  // the 2 s busy time; the frames run 2.1 s

// Balloon 1 picked in its box and dragged onto its nozzle; false when it did not inflate.
bool startInflation(GameBench& bench) {
    eng::Director* director = eng::Director::getInstance();
    director->replaceScene(phase_2::scene());
    bench.frame();
    auto* layer = GameBench::layer<phase_2>();
    const eng::Rect box = layer->getBalloon(1)->getBoundingBox();
    const eng::Rect nozzle = phase_2::nozzleRect(1);
    const eng::Vec2 down = GameBench::viewOf(layer, eng::Vec2(box.getMidX(), box.getMidY()));
    const eng::Vec2 move = GameBench::viewOf(layer, eng::Vec2(nozzle.getMidX(), nozzle.getMidY()));
    bench.touchBegin(down.x, down.y);
    bench.touchMove(move.x, move.y);
    return layer->getInflated() == 1;
}

void BM_BlowBalloonsInflatingFrame(benchmark::State& state) {
    GameBench bench;
    for (const phase2::Group& g : phase2::kGroupRows) bench.picture(g.picture, 100, 100);
    char name[64];
    for (int i = 1; i <= phase2::kGroupRows[0].frameCount; ++i) {
        std::snprintf(name, sizeof name, phase2::kGroupRows[0].frames, i);
        bench.picture(name, 100, 100);
    }
    bench.run(eng::Scene::create());
    int left = 0;
    for (auto _ : state) {
        if (left == 0) {
            state.PauseTiming();
            if (!startInflation(bench)) {
                state.SkipWithError("the balloon did not inflate");
                break;
            }
            left = kInflatingFrames;
            state.ResumeTiming();
        }
        bench.frame();
        --left;
    }
}
BENCHMARK(BM_BlowBalloonsInflatingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
