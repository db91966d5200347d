// Cost of a duck-counting frame in play: seven skeleton ducks swimming their laps and
// bobbing, posed every frame, the pond's frame loops, the floating leaves, the hint hand's
// pulse, the countdown and the hurry and idle timers; nothing drawn, no touch. Each run of
// 25 s of play (from 5 s, when all seven swim, to 30 s, before the time-out) starts on a
// fresh scene, outside the timing.

#include <benchmark/benchmark.h>

#include <string>

#include "GameBenchKit.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "games/party/Boat_collectView_inside.h"
#include "skeleton/SkeletonAnimation.h"
#include "tests/game/games/party/DuckSkeletonFiles.h"

namespace {

constexpr double kAllSwimming = 5.0;
constexpr int kPlayFrames = 25 * 60;

// A fresh duck scene at 5 s; false unless all seven ducks have skeletons and swim.
bool startPlay(GameBench& bench) {
    eng::Director* director = eng::Director::getInstance();
    director->replaceScene(Boat_collectView_inside::scene());
    bench.frame();
    bench.advance(kAllSwimming);
    auto* layer = GameBench::layer<Boat_collectView_inside>();
    for (int id = 1; id <= boat::kDucks; ++id) {
        skel::SkeletonAnimation* duck = layer->getDuck(id);
        if (!duck->hasSkeleton() || duck->getNumberOfRunningActions() != 2) return false;
    }
    return true;
}

void BM_DuckCountingFrame(benchmark::State& state) {
    GameBench bench;
    for (const char* name : {"Yellow_Duck", "Red_Duck"}) {
        bench.writeFile(std::string(name) + ".json", party::duckSkeletonJson(name));
        bench.writeFile(std::string(name) + ".atlas", party::duckSkeletonAtlas());
    }
    bench.picture("Hue_Saturation-2.png", 120, 100);
    bench.picture("duck_view_dummy_table.png", 200, 100);
    bench.run(eng::Scene::create());
    int left = 0;
    for (auto _ : state) {
        if (left == 0) {
            state.PauseTiming();
            if (!startPlay(bench)) {
                state.SkipWithError("the ducks do not swim");
                break;
            }
            left = kPlayFrames;
            state.ResumeTiming();
        }
        bench.frame();
        --left;
    }
}
BENCHMARK(BM_DuckCountingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
