// Cost of a can-toss frame, nothing drawn: the physics step with all six bodies awake (the
// world kept from sleeping), ball 2 held on the mouse joint and led round a circle over the
// cans, and the game's rules for every body.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>

#include "GameBenchKit.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "games/target/Phase2_Can_Shooting_InsideView.h"

namespace {

constexpr int kLapFrames = 120;  // one circle of the held ball in 2 s

void BM_CanTossFrame(benchmark::State& state) {
    GameBench bench;
    for (const char* name :
         {"Can_Shooting_Inside_View_Ball1.png", "Can_Shooting_Inside_View_Ball2.png",
          "Can_Shooting_Inside_View_Ball3.png", "Can_Shooting_Inside_View_Can1.png",
          "Can_Shooting_Inside_View_Can2.png", "Can_Shooting_Inside_View_Can3.png"})
        bench.picture(name, 100, 100);
    bench.run(Phase2_Can_Shooting_InsideView::createScene());
    auto* game = GameBench::layer<Phase2_Can_Shooting_InsideView>();
    bench.advance(2.6);
    game->getWorld()->SetAllowSleeping(false);
    for (b2Body* b = game->getWorld()->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
    const eng::Vec2 ball = game->getBall(2)->getPosition();
    bench.touchBegin(ball.x, GameBench::fittedY(ball.y));

    int frame = 0;
    for (auto _ : state) {
        const float a = 2 * 3.14159265f * float(frame % kLapFrames) / kLapFrames;
        bench.touchMove(429 + 150 * std::cos(a), GameBench::fittedY(700 + 100 * std::sin(a)));
        bench.frame();
        ++frame;
    }
    int awake = 0;
    for (b2Body* b = game->getWorld()->GetBodyList(); b; b = b->GetNext())
        awake += b->GetType() == b2_dynamicBody && b->IsAwake();
    state.counters["bodies_awake"] = awake;
    state.counters["held"] = game->getMouseJoint() != nullptr;
}
BENCHMARK(BM_CanTossFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
