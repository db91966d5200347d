// The serving scene's costs: one move of the cream bag (a stamp per unit of travel into the
// window-sized cream canvas, then the 77 check points), the bake (three captures and
// "savedIMG.png", "fullImage.png", "MaskedIMG.png") and the photo (the drink's captures and
// cut, the finished item: "FinalsavedIMG.png", "FinalfullImage.png", "FinalMaskedIMG.png",
// "itemImage_0.png"), and a frame of the pour, whose overlay is redrawn every frame.

#include <benchmark/benchmark.h>

#include "GameBenchKit.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "levels/milkshake/MilkshakeState.h"
#include "levels/milkshake/Phase3_Part6.h"

namespace {

struct Picture {
    const char* name;
    int w, h;
};
// The pictures the scene lays out by or that the child touches.
constexpr Picture kPictures[] = {
    {"Bowl_view_Bg.png", 768, 1024},
    {"next.png", 100, 100},
    {"Complete_PopupBg.png", 700, 900},
    {"CommonPanel.png", 768, 250},
    {"CommonPanel_Next.png", 60, 80},
    {"CommonPanel_Previous.png", 60, 80},
    {"Common_shedow.png", 120, 30},
    {"p2_s5_Jar_1.png", 330, 420},
    {"p2_s5_Jar_2.png", 330, 420},
    {"Jug_Brush.png", 300, 400},
    {"Glass_1_1.png", 160, 260},
    {"Glass_1_2.png", 160, 260},
    {"Glass_1_3.png", 120, 200},
    {"Juice_1.png", 300, 300},
    {"used_rander_1.png", 250, 210},
    {"IceCeramBrush.png", 250, 210},
    {"brush1.png", 10, 10},
    {"phase_4_package.png", 80, 120},
    {"phase_4_cream_used_1.png", 200, 200},
};

// A design point under the 0.8 tall-screen fit, as a view point.
float viewY(float y) {
    return 1024 - (512 + (y - 512) * 0.8f);
}

void tapAt(GameBench& bench, float x, float y) {
    bench.touchBegin(x, viewY(y));
    bench.touchEnd(x, viewY(y));
}

Phase3_Part6* layer() {
    return dynamic_cast<Phase3_Part6*>(
        eng::Director::getInstance()->getRunningScene()->getChildren().front());
}

// Glass 1, the jar tapped and poured, cream 1 picked: the bag rests at (720, 520).
Phase3_Part6* toPiping(GameBench& bench) {
    for (const Picture& p : kPictures) bench.picture(p.name, p.w, p.h);
    usedJuice = 1;
    bench.run(Phase3_Part6::createScene());
    bench.advance(1.0);
    tapAt(bench, 234, 512);
    bench.advance(1.7);
    tapAt(bench, 505, 886);
    bench.advance(1.0 + 2.6 + 0.6 + 1.1);
    tapAt(bench, 139, 215);
    bench.advance(0.6);
    return layer();
}

void BM_MilkshakePipingMove(benchmark::State& state) {
    GameBench bench;
    toPiping(bench);
    bench.touchBegin(720, viewY(520));
    // 20 units a move, to and fro over the cream: 20 stamps and the check points each time.
    const float y[2] = {viewY(700), viewY(720)};
    int k = 0;
    for (auto _ : state) bench.touchMove(480, y[++k & 1]);
    bench.touchEnd(480, y[k & 1]);
}
BENCHMARK(BM_MilkshakePipingMove)->Unit(benchmark::kMicrosecond);

void BM_MilkshakeBake(benchmark::State& state) {
    GameBench bench;
    Phase3_Part6* s = toPiping(bench);
    // A stroke over the cream first, as the bake always follows the piping.
    bench.touchBegin(720, viewY(520));
    bench.touchMove(480, viewY(700));
    bench.touchEnd(480, viewY(700));
    for (auto _ : state) s->bakeCream();
}
BENCHMARK(BM_MilkshakeBake)->Unit(benchmark::kMillisecond);

void BM_MilkshakePhoto(benchmark::State& state) {
    GameBench bench;
    Phase3_Part6* s = toPiping(bench);
    for (auto _ : state) s->TakeFinalPhoto();
}
BENCHMARK(BM_MilkshakePhoto)->Unit(benchmark::kMillisecond);

void BM_MilkshakePourFrame(benchmark::State& state) {
    GameBench bench;
    for (const Picture& p : kPictures) bench.picture(p.name, p.w, p.h);
    bench.run(Phase3_Part6::createScene());
    bench.advance(1.0);
    tapAt(bench, 234, 512);
    bench.advance(1.7);
    for (auto _ : state) bench.frame();
}
BENCHMARK(BM_MilkshakePourFrame)->Unit(benchmark::kMillisecond);

}  // namespace
