// Cost of a balloon-stall frame once the stall is open: three skeletons posed every frame
// (the walker waiting hidden, the greeter idling, the leaver at scale 0), the two shadows
// following their bones, 27 pulsing pennants, four rocking floor balloons, the pick hint's
// trip; nothing drawn.

#include <benchmark/benchmark.h>

#include <string>

#include "GameBenchKit.h"
#include "engine/base/Random.h"
#include "games/party/Baloon_inside_view.h"
#include "tests/game/games/party/StallSkeletonFiles.h"

namespace {

void BM_BalloonStallFrame(benchmark::State& state) {
    GameBench bench;
    for (const stall::Animal& a : stall::kAnimalRows) {
        for (const char* name : {a.side, a.front}) {
            bench.writeFile(std::string(name) + ".json", party::stallSkeletonJson(name));
            bench.writeFile(std::string(name) + ".atlas", party::stallSkeletonAtlas());
        }
    }
    bench.picture("Common_Char_shadow.png", 100, 30);
    bench.run(Baloon_inside_view::scene());
    bench.advance(12.0);
    for (auto _ : state) bench.frame();
}
BENCHMARK(BM_BalloonStallFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
