// Cost of the cupcake scene: a frame while the mixer is stirred (the finger moving over it
// every frame, the batter fading between its pictures), a frame while an icing cone is
// dragged over the two cups on the plate, nothing drawn in either; and the two photos of
// the finish, each drawn into its picture and written as a PNG.

#include <benchmark/benchmark.h>

#include <string>

#include "GameBenchKit.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "levels/popcorn_cupcake/CupCakeView.h"
#include "levels/popcorn_cupcake/CupCakeViewTables.h"
#include "levels/popcorn_cupcake/CupCakeViewToppingTables.h"
#include "toolkit/AssetName.h"

namespace {

using namespace cupcake;

// The pictures the stages measured here touch, at the sizes of the host's test pictures.
void cupcakePictures(const GameBench& bench) {
    bench.picture(kTrayPicture, 1024, 470);
    bench.picture(kTrayBasePicture, 1024, 470);
    bench.picture(kPlatePicture, 620, 260);
    bench.picture(kShadowPicture, 260, 100);
    bench.picture(kPanelPicture, 200, 650);
    bench.picture("Cupcake_Mixer_2_Move.png", 80, 200);
    for (int k = 0; k < kBowlLayers; ++k) bench.picture(assetName(kBowlPictureFormat, k), 300, 200);
    for (int n = 1; n <= 5; ++n) {
        bench.picture(assetName("Cupcake_CakeBaking_%d.png", n), 200, 180);
        bench.picture(assetName(kMouldPictureFormat, n, 0), 200, 140);
        bench.picture(assetName(kMouldPictureFormat, n, 1), 200, 140);
        bench.picture(assetName(kPanelRows[kIcing].item, n), 90, 90);
        bench.picture(assetName(kPanelRows[kIcing].copy, n), 60, 120);
        bench.picture(assetName(kPanelRows[kIcing].layer, n), 220, 160);
    }
    for (const char* name : {kHandPicture, kMarkerPicture, "level_btn.png", "inner_next.png"})
        bench.picture(name, 80, 80);
}

CupCakeView* openCupcakes(GameBench& bench) {
    cupcakePictures(bench);
    bench.run(CupCakeView::createScene());
    return GameBench::layer<CupCakeView>();
}

// The cups on the plate with their moulds, the icing panel in, open to touches.
void untilIcing(GameBench& bench, CupCakeView* view) {
    bench.advance(1.1);
    for (int c = 0; c < 2; ++c) view->getCupPart(c, kShadow)->setVisible(true);
    view->setDecorationView();
    bench.advance(1.6);
}

// Where the finger puts cone `item`'s drop point on cup c's icing area.
eng::Vec2 iceFinger(const CupCakeView* view, int item, int c) {
    const eng::Sprite* cake = view->getCupPart(c, kCake);
    const eng::Sprite* icing = view->getIcingLayer(c);
    const eng::Size s = view->getToppingCopy(kIcing, item)->getContentSize();
    const eng::Vec2 q = view->convertToNodeSpace(
        cake->convertToWorldSpace(icing->getPosition() + eng::Vec2(0, 25)));
    return GameBench::viewOf(view, q + eng::Vec2(s.width / 2, s.height / 2));
}

void BM_CupcakeMixingFrame(benchmark::State& state) {
    GameBench bench;
    CupCakeView* view = openCupcakes(bench);
    bench.advance(1.1);
    // The mixer in the bowl, as its drop leaves it, taken by its upper half.
    eng::Sprite* mixer = view->getStirringMixer();
    mixer->setOpacity(255);
    const eng::Vec2 grip = mixer->getPosition() + eng::Vec2(0, 50);
    const eng::Vec2 at = GameBench::viewOf(view, grip);
    bench.touchBegin(at.x, at.y);
    if (view->getHeldTool() != kStirring) state.SkipWithError("the mixer was not taken");
    int n = 0;
    for (auto _ : state) {
        // A stroke counts once a second; the count never reaches the last one.
        if (mixer->getTag() >= kStrokes - 1) mixer->setTag(1);
        const eng::Vec2 p = GameBench::viewOf(view, grip + eng::Vec2(++n % 2 ? 20.0f : -20.0f, 0));
        bench.touchMove(p.x, p.y);
        bench.frame();
    }
}
BENCHMARK(BM_CupcakeMixingFrame)->Unit(benchmark::kMicrosecond);

void BM_CupcakeToppingsFrame(benchmark::State& state) {
    GameBench bench;
    CupCakeView* view = openCupcakes(bench);
    untilIcing(bench, view);
    const eng::Sprite* cone = view->getPanelItem(kIcing, 1);
    const eng::Vec2 at = GameBench::viewOf(cone->getParent(), cone->getPosition());
    bench.touchBegin(at.x, at.y);
    if (view->getToppingItem() != 1) state.SkipWithError("the cone was not taken");
    const eng::Vec2 cups[2] = {iceFinger(view, 1, 0), iceFinger(view, 1, 1)};
    int n = 0;
    for (auto _ : state) {
        const eng::Vec2& p = cups[++n % 2];
        bench.touchMove(p.x, p.y);
        bench.frame();
    }
}
BENCHMARK(BM_CupcakeToppingsFrame)->Unit(benchmark::kMicrosecond);

void BM_CupcakeTwoPhotos(benchmark::State& state) {
    GameBench bench;
    CupCakeView* view = openCupcakes(bench);
    untilIcing(bench, view);
    for (auto _ : state) {
        view->TakePhoto();
        bench.drain();
    }
}
BENCHMARK(BM_CupcakeTwoPhotos)->Unit(benchmark::kMillisecond);

}  // namespace
