// Cost of a cooking step's frame: the skeleton's pulsing next button, hint overlays and
// celebration layer, nothing drawn.

#include <benchmark/benchmark.h>

#include "GameBenchKit.h"
#include "levels/chain/PartScene.h"

namespace {

class BenchStep : public PartScene {
public:
    BASESCREEN_FACTORY(BenchStep)

protected:
    BenchStep() : PartScene(row()) {}
    static Values row() {
        Values v;
        v.className = "BenchStep";
        v.updateAtInit = true;
        return v;
    }
};

void BM_PartSceneFrame(benchmark::State& state) {
    GameBench bench;
    bench.run(BenchStep::createScene());
    bench.advance(2.0);
    for (auto _ : state) bench.frame();
}
BENCHMARK(BM_PartSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
