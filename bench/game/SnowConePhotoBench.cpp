// The snow cone's photos: one juice band's mask with its two files ("phase_4_ice.png" of the
// window and "Photo_Candy.png"), the coloured ice's photo with its three files
// ("savedIMG1.png", "fullImage.png", "Final_photo.png"), and the decorated cone's final photo
// ("savedIMG1.png", "FinalfullImage.png", "itemImage_0.png"). Pictures at sizes like the
// game's: the window-sized backgrounds, a cone, an ice of 300 x 250.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "GameBenchKit.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "levels/snow_cone/Phase4_Part4.h"
#include "levels/snow_cone/Phase4_Part5.h"
#include "levels/snow_cone/SnowConeState.h"

namespace {

constexpr int kIceW = 300;
constexpr int kIceH = 250;

// The view point of a design point under the 0.8 tall-screen fit.
float viewY(float y) {
    return 1024 - (512 + (y - 512) * 0.8f);
}

template <class T>
T* layerOf() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<T*>(scene->getChildren().front()) : nullptr;
}

void conePictures(const GameBench& bench) {
    Choise_Corn = 9;
    Choise_Corn_Patten = 1;
    bench.picture("Bowl_view_Bg.png", 768, 1024);
    bench.picture("Choise_Cones_9.png", 380, 560);
    bench.picture("Choise_Part_9_9.png", 380, 560);
    bench.picture("Choise_ice_1_1.png", kIceW, kIceH);
    bench.picture("Choise_Ice_Color_1_1.png", kIceW, kIceH);
    bench.picture("Choise_Ice_Masking_1.png", kIceW, kIceH);
    for (int n = 0; n < 3; ++n)
        bench.picture("cut_shadow" + std::to_string(n) + ".png", kIceW, kIceH);
    bench.picture("L4_Color_1_2.png", 360, 300);
    bench.picture("next.png", 100, 100);
    bench.picture("level_btn.png", 80, 80);
}

// The juice scene with bottle 1 chosen: its first pick has masked band 1.
Phase4_Part4* juiceScene(GameBench& bench) {
    conePictures(bench);
    bench.run(Phase4_Part4::createScene());
    bench.advance(3.1);
    bench.touchBegin(530, viewY(872));
    bench.touchEnd(530, viewY(872));
    bench.advance(0.5);
    Phase4_Part4* scene = layerOf<Phase4_Part4>();
    return scene && scene->getChosenBottle() == 1 ? scene : nullptr;
}

void BM_SnowConeBandMask(benchmark::State& state) {
    GameBench bench;
    Phase4_Part4* scene = juiceScene(bench);
    if (!scene) {
        state.SkipWithError("no bottle chosen");
        return;
    }
    for (auto _ : state) {
        scene->MAsking();
        bench.drain();
    }
}
BENCHMARK(BM_SnowConeBandMask)->Unit(benchmark::kMillisecond);

void BM_SnowConeIcePhoto(benchmark::State& state) {
    GameBench bench;
    Phase4_Part4* scene = juiceScene(bench);
    if (!scene) {
        state.SkipWithError("no bottle chosen");
        return;
    }
    for (auto _ : state) {
        scene->take_Finel_Photo();
        bench.drain();
    }
}
BENCHMARK(BM_SnowConeIcePhoto)->Unit(benchmark::kMillisecond);

void BM_SnowConeFinalPhoto(benchmark::State& state) {
    GameBench bench;
    conePictures(bench);
    bench.picture("ph4_part5_bg.png", 768, 1024);
    // The coloured ice as the juice scene leaves it in the writable folder.
    bench.picture("photo.png", kIceW, kIceH);
    std::filesystem::copy_file(bench.assetDir() + "photo.png",
                               bench.writableDir() + "Final_photo.png",
                               std::filesystem::copy_options::overwrite_existing);
    bench.picture("phase4_croppart.png", 420, 640);
    bench.picture("ph2_part6_DecorationPanelUseItem6_1.png", 300, 80);
    bench.run(Phase4_Part5::createScene());
    bench.advance(1.0);
    Phase4_Part5* scene = layerOf<Phase4_Part5>();
    if (!scene || !scene->getCrop()) {
        state.SkipWithError("no decorating scene");
        return;
    }
    scene->getSpoon()->setVisible(true);
    for (auto _ : state) {
        scene->TakeFinalPhoto();
        bench.drain();
    }
}
BENCHMARK(BM_SnowConeFinalPhoto)->Unit(benchmark::kMillisecond);

}  // namespace
