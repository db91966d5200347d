// Cost of the popcorn level: a frame while the machine pops, every one of its 80 kernels
// still in flight (the shake and the kernels' jumps and growth), nothing drawn; and one bite
// of the eating scene (the touch, the erase of a brush into the window-sized picture, the
// sound and the crumbs).

#include <benchmark/benchmark.h>

#include <string>

#include "GameBenchKit.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "levels/popcorn_cupcake/EatingView.h"
#include "levels/popcorn_cupcake/PopCorn_View.h"

namespace {

void popcornPictures(const GameBench& bench) {
    for (const char* name : {"PV_Stand.png",        "PV_Machine_Off.png",  "PV_Machine_On.png",
                             "PV_Back-Mirror.png",  "PV_BackPart.png",     "PV_Back-Stand.png",
                             "PV_Vessel_Close.png", "PV_Vessel_Open.png",  "PV_Vessel_Up part.png",
                             "PV_Front-Stand.png",  "PV_Front-Mirror.png", "PV_FrontPart.png",
                             "PV_Hood.png",         "PV_PopCorn_Text.png", "PV_Plate.png",
                             "PV_Shadow.png",       "PV_Bowl.png",         "PV_Bowl1.png",
                             "PV_Use_Bowl.png",     "PV_Panel.png",        "PV_Corn.png",
                             "PV_PopCorn.png",      "PV_Spoon.png",        "level_btn.png",
                             "img_eat.png",         "img_gift.png"})
        bench.picture(name, 100, 100);
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        for (const std::string& name :
             {"PV_Flavour_" + n + ".png", "PV_Flavour_Tag_" + n + ".png", "PV_corn_" + n + "_1.png",
              "PV_corn_" + n + "_2.png", "PV_corn_bowl_tag_" + n + ".png",
              "PV_PopcornBox_" + n + ".png", "PV_PopcornBox_Up_" + n + ".png"})
            bench.picture(name, 100, 100);
    }
    bench.picture("Bowl_view_Bg.png", 1024, 768);
    bench.picture("Complete_PopupBg.png", 700, 900);
}

// A new popcorn scene played up to the popping: a flavour, the corn in, the switch, and the
// kernels made; the first one is about to leave the kettle.
PopCorn_View* startPopping(GameBench& bench) {
    eng::Director::getInstance()->replaceScene(PopCorn_View::createScene());
    bench.frame();
    PopCorn_View* v = GameBench::layer<PopCorn_View>();
    bench.advance(2.1);
    bench.tapAt(v, v->getFlavourBowl(2)->getPosition());
    bench.advance(2.1);
    const eng::Vec2 bowl = GameBench::viewOf(v, v->getBowl()->getPosition());
    const eng::Vec2 opening = GameBench::viewOf(v, eng::Vec2(440, 500));
    bench.touchBegin(bowl.x, bowl.y);
    bench.touchMove(opening.x, opening.y);
    bench.advance(2.1);
    bench.touchEnd(opening.x, opening.y);
    bench.tapAt(v, v->getMachineSwitch()->getPosition());
    bench.advance(0.55);
    return v;
}

void BM_PopcornPoppingFrame(benchmark::State& state) {
    GameBench bench;
    popcornPictures(bench);
    bench.run(eng::Scene::create());
    PopCorn_View* v = startPopping(bench);
    if (v->getKernelCount() != 80) state.SkipWithError("the kernels were not made");
    for (auto _ : state) {
        // Kernel 0 lands first, 0.5 s after the kernels are made: then a new scene pops.
        if (v->getKernel(0)->getNumberOfRunningActions() == 0) {
            state.PauseTiming();
            v = startPopping(bench);
            state.ResumeTiming();
        }
        bench.frame();
    }
}
BENCHMARK(BM_PopcornPoppingFrame)->Unit(benchmark::kMicrosecond);

void BM_EatingBite(benchmark::State& state) {
    GameBench bench;
    bench.picture("EAT_BG_1.png", 1024, 768);
    bench.picture("EAT_BG_2.png", 1024, 768);
    bench.picture("PopUp_Close.png", 60, 60);
    bench.picture("Common_Indication_Hand.png", 100, 100);
    bench.picture("level_btn.png", 100, 100);
    for (int n = 1; n <= 3; ++n) {
        bench.picture("eatBrush_" + std::to_string(n) + ".png", 80, 80);
        bench.picture("eat_bite_" + std::to_string(n) + ".png", 60, 60);
    }
    bench.writablePicture("itemImage_0.png", 237, 358);
    bench.run(EatingView::createScene(EatingView::kPopcorn));
    EatingView* v = GameBench::layer<EatingView>();
    bench.advance(2.1);
    // The same target again and again: every tap bites, and the end never comes.
    const eng::Vec2 target = v->getTarget(0)->getPosition();
    int bites = 0;
    for (auto _ : state) {
        bench.tapAt(v, target);
        // The crumbs of a bite go 0.3 s later; let them go now and then.
        if (++bites % 64 == 0) {
            state.PauseTiming();
            bench.advance(0.35);
            state.ResumeTiming();
        }
    }
    if (v->isFinished()) state.SkipWithError("the treat was eaten up");
}
BENCHMARK(BM_EatingBite)->Unit(benchmark::kMicrosecond);

}  // namespace
