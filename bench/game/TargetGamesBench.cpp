// Cost of a frame of the target games, nothing drawn: darts with a dart thrown every 2.4 s
// (the hint, the countdown and the flights running), and skeet with all twenty dishes in
// the air at once.

#include <benchmark/benchmark.h>

#include "GameBenchKit.h"
#include "app/GameState.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "games/target/Phase10_ShootView.h"
#include "games/target/phase6_hitview.h"

namespace {

constexpr int kThrowFrames = 144;   // 2.4 s
constexpr int kStageFrames = 600;   // a fresh stage every 10 s, before the countdown ends
constexpr int kFlightFrames = 150;  // the shortest flight: all dishes stay in the air

void openDarts(GameBench& bench) {
    p6_levelNo = 3;
    eng::Director::getInstance()->replaceScene(phase6_hitview::createScene());
    bench.advance(2.1);
}

// Begins on the closed hand, passes over the open hand and lifts straight up.
void swipe(GameBench& bench) {
    bench.touchBegin(530, GameBench::fittedY(80));
    bench.touchMove(530, GameBench::fittedY(60));
    bench.touchMove(530, GameBench::fittedY(300));
    bench.touchEnd(530, GameBench::fittedY(400));
}

void BM_DartsFrame(benchmark::State& state) {
    GameBench bench;
    bench.picture("phase6_close-hand.png", 150, 150);
    bench.picture("phase6_open-hand.png", 150, 150);
    bench.picture("phase6_target.png", 500, 500);
    bench.run(phase6_hitview::createScene());
    openDarts(bench);
    int frame = 0;
    for (auto _ : state) {
        if (frame % kStageFrames == 0 || frame % kThrowFrames == 0) {
            state.PauseTiming();
            if (frame % kStageFrames == 0) openDarts(bench);
            swipe(bench);
            state.ResumeTiming();
        }
        bench.frame();
        ++frame;
    }
    auto* game = GameBench::layer<phase6_hitview>();
    state.counters["dart_in_play"] = game ? game->getDartCursor() : -1;
    state.counters["stage_decided"] = game && game->isStageDecided();
}
BENCHMARK(BM_DartsFrame)->Unit(benchmark::kMicrosecond);

// Every dish stopped where it is and launched again.
void launchAll(Phase10_ShootView* game) {
    for (int i = 1; i <= Phase10_ShootView::kDishes; ++i) {
        game->getLeftDish(i)->stopAllActions();
        game->getRightDish(i)->stopAllActions();
    }
    for (int i = 0; i < Phase10_ShootView::kDishes; ++i) game->move_Dish();
}

void BM_SkeetFrame(benchmark::State& state) {
    GameBench bench;
    bench.picture("phase10_disk.png", 100, 60);
    bench.picture("phase10_hint.png", 60, 60);
    Phase10_Level_Count = 4;  // stage 5, the fastest launches
    bench.run(Phase10_ShootView::createScene());
    auto* game = GameBench::layer<Phase10_ShootView>();
    // The clock and the scheduled launches are left out; every dish flies all the time.
    game->unschedule(schedule_selector(Phase10_ShootView::time_Count));
    game->unschedule(schedule_selector(Phase10_ShootView::move_Dish));
    int frame = 0;
    for (auto _ : state) {
        if (frame % kFlightFrames == 0) {
            state.PauseTiming();
            launchAll(game);
            state.ResumeTiming();
        }
        bench.frame();
        ++frame;
    }
    int flying = 0;
    for (int i = 1; i <= Phase10_ShootView::kDishes; ++i)
        flying += (game->getLeftDish(i)->getNumberOfRunningActions() > 0) +
                  (game->getRightDish(i)->getNumberOfRunningActions() > 0);
    state.counters["dishes_in_flight"] = flying;
}
BENCHMARK(BM_SkeetFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
