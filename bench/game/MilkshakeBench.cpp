// Cost of the milkshake level's busiest frames, nothing drawn: the cutting scene while the
// cut guides run (five stacked pieces, four guides, the wobbling knives of the closed popup)
// and the blender while the electric mixer is held (one mixing tick a frame: fading scoops,
// shrinking pieces and add-ins, three scrolling liquid strips under the masked jar).

#include <benchmark/benchmark.h>

#include "GameBenchKit.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "levels/milkshake/MilkshakeState.h"
#include "levels/milkshake/Phase3_Part3.h"
#include "levels/milkshake/Phase3_Part5.h"

namespace {

struct Picture {
    const char* name;
    int w, h;
};
// The pictures the two scenes lay out by or that the child touches.
constexpr Picture kPictures[] = {
    {"p2_s3_bowl_1.png", 400, 200},          {"p2_s3_bowl_2.png", 400, 100},
    {"Common_KniefButton.png", 200, 200},    {"Common_KnifeUse2.png", 300, 80},
    {"Common_Cutline_full.png", 20, 250},    {"Common_Cutline.png", 20, 250},
    {"Common_CutlineArrow.png", 40, 40},     {"phase3_bowl_1.png", 500, 250},
    {"p2_s4_bowl_1.png", 400, 250},          {"p2_s4_spoon.png", 260, 100},
    {"p2_s5_Jar_1.png", 330, 420},           {"p2_s5_Jar_2.png", 330, 420},
    {"p2_s5_yoghart.png", 150, 200},         {"p2_s5_milk_1.png", 150, 250},
    {"p2_s5_milk_2.png", 150, 250},          {"next.png", 100, 100},
    {"p2_s5_mixer_2_1.png", 400, 600},       {"p2_s5_mixer_1_2.png", 100, 150},
    {"p2_s5_opener.png", 200, 60},           {"p2_s1_ice_cube.png", 60, 60},
    {"Choise_Item_In_Jar_1.png", 100, 100},  {"p2_s5_crashed_iceCream_3_1.png", 300, 300},
    {"p2_s2_fridge_fruit_14.png", 120, 120}, {"Common_shedow.png", 120, 30},
};

void pictures(const GameBench& bench) {
    for (const Picture& p : kPictures) bench.picture(p.name, p.w, p.h);
    for (int part = 1; part <= 5; ++part)
        bench.picture(milkshake::piecePicture(14, part), 100, 150);
    for (int n = 1; n <= 9; ++n) bench.picture(milkshake::formatName("Juice_%d.png", n), 300, 300);
    for (int n = 1; n <= 7; ++n) bench.picture(milkshake::scoopPicture(n), 90, 80);
}

template <class T>
T* runningLayer() {
    return dynamic_cast<T*>(eng::Director::getInstance()->getRunningScene()->getChildren().front());
}

// A point of `space` (or a node's centre) as a view point.
eng::Vec2 viewOf(const eng::Node* space, const eng::Vec2& p) {
    return eng::Director::getInstance()->convertToUI(space->convertToWorldSpace(p));
}
eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size& s = node->getContentSize();
    return viewOf(node, eng::Vec2(s.width / 2, s.height / 2));
}

void tapNode(GameBench& bench, const eng::Node* node) {
    const eng::Vec2 v = centreOf(node);
    bench.touchBegin(v.x, v.y);
    bench.touchEnd(v.x, v.y);
}

// Touches the node and lets go at a point of the layer.
void dragTo(GameBench& bench, const eng::Node* node, const eng::Node* layer, const eng::Vec2& to) {
    const eng::Vec2 from = centreOf(node);
    const eng::Vec2 v = viewOf(layer, to);
    bench.touchBegin(from.x, from.y);
    bench.touchMove(v.x, v.y);
    bench.touchEnd(v.x, v.y);
}

void BM_MilkshakeCuttingFrame(benchmark::State& state) {
    GameBench bench;
    pictures(bench);
    SelectedFruit[0] = SelectedFruit[1] = SelectedFruit[2] = 14;
    bench.run(Phase3_Part3::createScene());
    auto* s = runningLayer<Phase3_Part3>();
    bench.advance(3.05);
    // The item over the rim onto the board, then the second knife.
    const eng::Vec2 item = centreOf(s->getBowl(1));
    const eng::Vec2 lifted = viewOf(s->getBowl(0), s->getBowl(4)->getPosition() + eng::Vec2(0, 70));
    bench.touchBegin(item.x, item.y);
    bench.touchMove(lifted.x, lifted.y);
    bench.touchEnd(lifted.x, lifted.y);
    bench.advance(0.75 + 0.95);
    tapNode(bench, s->getKnifeButton(2));
    bench.advance(0.55);
    if (s->getCutsNeeded() != 5 || s->getKnifeInUse()->getOpacity() != 255)
        state.SkipWithError("the cut guides were not reached");
    for (auto _ : state) bench.frame();
    milkshake::resetMilkshakeState();
}
BENCHMARK(BM_MilkshakeCuttingFrame)->Unit(benchmark::kMicrosecond);

void BM_MilkshakeMixingFrame(benchmark::State& state) {
    GameBench bench;
    pictures(bench);
    SelectedFruit[0] = SelectedFruit[1] = SelectedFruit[2] = 14;
    bench.run(Phase3_Part5::createScene());
    auto* s = runningLayer<Phase3_Part5>();
    bench.advance(1.75);
    auto jar = [s](float dx, float dy) { return s->getJar()->getPosition() + eng::Vec2(dx, dy); };
    // Each bowl onto the jar and poured by a tap: the ice, then the pieces of three items.
    auto pourBowl = [&](double settle) {
        dragTo(bench, s->getBowlBack(), s, jar(-95, 5));
        bench.advance(0.42);
        tapNode(bench, s->getBowlBack());
        bench.advance(1.0 + 0.3 + 0.6 + 0.3 + 0.5 + 1.6 + 0.25 + settle);
    };
    pourBowl(2.0);
    for (int trip = 0; trip < 3; ++trip) {
        dragTo(bench, s->getSpoon(), s, eng::Vec2(327, 536));
        bench.advance(0.73);
        dragTo(bench, s->getSpoon(), s, jar(50, 95));
        bench.advance(1.23);
    }
    bench.advance(0.73);
    for (int item = 0; item < 3; ++item) pourBowl(0);
    bench.advance(0.6);
    dragTo(bench, s->getAddIn(0), s, jar(-20, -5));
    bench.advance(0.63);
    tapNode(bench, s->getNextButton());
    bench.advance(0.63 + 1.23);
    dragTo(bench, s->getYoghurt(), s, jar(-20, 140));
    bench.advance(0.63);
    tapNode(bench, s->getYoghurt());
    bench.advance(1.53 + 0.43);
    dragTo(bench, s->getCarton(1), s, jar(-20, 140));
    bench.advance(0.63);
    tapNode(bench, s->getCarton(1));
    bench.advance(3.25);
    tapNode(bench, s->getNextButton());
    bench.advance(0.63 + 1.93);
    // The electric mixer, the lid on, the button held.
    tapNode(bench, s->getMixerButton(2));
    bench.advance(1.05);
    const eng::Vec2 lidPlace = s->convertToNodeSpace(
        s->getJarLid()->getParent()->convertToWorldSpace(s->getJarLid()->getPosition()));
    dragTo(bench, s->getLooseLid(), s, lidPlace - eng::Vec2(0, 20));
    bench.advance(0.53);
    const eng::Vec2 button = centreOf(s->getMixerHandle());
    bench.touchBegin(button.x, button.y);
    bench.frames(50);
    if (s->getMixTick() != 50 || s->getJarLid()->getOpacity() != 255)
        state.SkipWithError("the mix was not reached");
    for (auto _ : state) bench.frame();
    if (s->getMixTick() != 50 + int(state.iterations()))
        state.SkipWithError("a frame made no tick");
    milkshake::resetMilkshakeState();
}
// Every measured frame makes one tick; the mix ends at tick 701.
BENCHMARK(BM_MilkshakeMixingFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
