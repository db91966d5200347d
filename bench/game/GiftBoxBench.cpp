// Cost of the gift box: a frame while the wrap is tapped (hand, ring and arrow pulsing, the
// panel's nodes idle below the screen, a burst's layer), nothing drawn; and a new gift box
// replacing the last one (its build reads the treat's photo from the file every time).

#include <benchmark/benchmark.h>

#include "GameBenchKit.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "levels/gift_box/BoxView.h"

namespace {

// Every picture the scene shows, and the treat's photo in the writable folder.
void giftBoxPictures(const GameBench& bench) {
    bench.picture("Bowl_view_Bg.png", 768, 1024);
    for (int i = 1; i <= BoxView::kDesigns; ++i) {
        const std::string n = std::to_string(i);
        bench.picture("LV_box_" + n + "_1.png", 400, 400);
        bench.picture("LV_box_" + n + "_2.png", 400, 160);
        for (int part = 3; part <= 7; ++part)
            bench.picture("LV_box_" + n + "_" + std::to_string(part) + ".png", 200, 200);
        bench.picture("LV_bow_" + n + ".png", 100, 100);
        bench.picture("LV_clip_Art_" + n + ".png", 100, 100);
    }
    for (const char* name : {"Common_Indication_Hand.png", "p2_s2_arrow.png", "Indication2.png",
                             "next.png", "level_done.png", "CommonPanel.png",
                             "CommonPanel_Previous.png", "CommonPanel_Next.png", "level_btn.png"})
        bench.picture(name, 100, 100);
    bench.writablePicture("itemImage_0.png", 237, 358);
}

void BM_GiftBoxWrappingFrame(benchmark::State& state) {
    GameBench bench;
    giftBoxPictures(bench);
    bench.run(BoxView::createScene());
    auto* b = GameBench::layer<BoxView>();
    bench.advance(1.6);
    // Pack the treat, choose a design, go on to the wrap, tap it twice.
    const eng::Vec2 from = GameBench::viewPointOf(b->getTreat());
    const eng::Vec2 to = GameBench::viewOf(b, b->getBox()->getPosition() - eng::Vec2(0, 150));
    bench.touchBegin(from.x, from.y);
    bench.touchMove(to.x, to.y);
    bench.touchEnd(to.x, to.y);
    bench.advance(3.1);
    bench.tapNode(b->getDesign(3));
    bench.advance(1.1);
    bench.tapNode(b->getNextButton());
    bench.advance(1.7);
    for (int tap = 0; tap < 2; ++tap) {
        bench.tapNode(b->getWrap());
        bench.advance(0.6);
    }
    if (b->getToolStep() != BoxView::kStepWrap || b->getWrap()->getTag() != 3)
        state.SkipWithError("the wrap step was not reached");
    for (auto _ : state) bench.frame();
}
BENCHMARK(BM_GiftBoxWrappingFrame)->Unit(benchmark::kMicrosecond);

void BM_GiftBoxBuild(benchmark::State& state) {
    GameBench bench;
    giftBoxPictures(bench);
    bench.run(BoxView::createScene());
    // Each round: a new gift box replaces the last one at the next frame.
    for (auto _ : state) {
        eng::Director::getInstance()->replaceScene(BoxView::createScene());
        bench.frame();
    }
}
BENCHMARK(BM_GiftBoxBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
