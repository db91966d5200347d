// Cost of the gift box: a frame while the wrap is tapped (hand, ring and arrow pulsing, the
// panel's nodes idle below the screen, a burst's layer), nothing drawn; and a new gift box
// replacing the last one (its build reads the treat's photo from the file every time).

#include <benchmark/benchmark.h>

#include <filesystem>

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
    bench.picture("treat.png", 237, 358);
    std::filesystem::copy_file(bench.assetDir() + "treat.png",
                               bench.writableDir() + "itemImage_0.png",
                               std::filesystem::copy_options::overwrite_existing);
}

eng::Vec2 viewPointOf(const eng::Node* node) {
    const eng::Size& s = node->getContentSize();
    return eng::Director::getInstance()->convertToUI(
        node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2)));
}

void tapNode(GameBench& bench, const eng::Node* node) {
    const eng::Vec2 p = viewPointOf(node);
    bench.touchBegin(p.x, p.y);
    bench.touchEnd(p.x, p.y);
}

void BM_GiftBoxWrappingFrame(benchmark::State& state) {
    GameBench bench;
    giftBoxPictures(bench);
    bench.run(BoxView::createScene());
    auto* b = dynamic_cast<BoxView*>(
        eng::Director::getInstance()->getRunningScene()->getChildren().front());
    bench.advance(1.6);
    // Pack the treat, choose a design, go on to the wrap, tap it twice.
    const eng::Vec2 from = viewPointOf(b->getTreat());
    const eng::Vec2 to = eng::Director::getInstance()->convertToUI(
        b->convertToWorldSpace(b->getBox()->getPosition() - eng::Vec2(0, 150)));
    bench.touchBegin(from.x, from.y);
    bench.touchMove(to.x, to.y);
    bench.touchEnd(to.x, to.y);
    bench.advance(3.1);
    tapNode(bench, b->getDesign(3));
    bench.advance(1.1);
    tapNode(bench, b->getNextButton());
    bench.advance(1.7);
    for (int tap = 0; tap < 2; ++tap) {
        tapNode(bench, b->getWrap());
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
