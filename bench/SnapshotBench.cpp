// Snapshots and PNG work as the photo routines do them: a treat drawn into a render
// texture and saved, a window-sized screenshot, and PNG decoding beside libpng's own
// reading of the same file.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/image/Image.h"
#include "engine/image/Texture2D.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"

namespace {

using namespace eng;

// Smooth art with soft edges, like the game's pictures: gradients, an alpha ramp near the
// border and a transparent corner.
std::vector<uint8_t> picture(int w, int h, uint32_t salt) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const int edge = std::min(std::min(x, y), std::min(w - 1 - x, h - 1 - y));
            const unsigned a = x + y < w / 4 ? 0u : edge >= 8 ? 255u : unsigned(edge * 32);
            p[0] = uint8_t(unsigned(x * 255 / w) * a / 255);
            p[1] = uint8_t(unsigned(y * 255 / h) * a / 255);
            p[2] = uint8_t(unsigned(salt * 40 % 256) * a / 255);
            p[3] = uint8_t(a);
        }
    }
    return px;
}

// A temporary folder as both asset and writable folder, and a 768 × 1024 window.
struct World {
    std::string dir;

    World() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pg-bench-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        dir = ::mkdtemp(name.data());
        dir += '/';
    }

    // Other benchmarks of the program may have reset the engine's singletons.
    void activate() {
        FileUtils::getInstance()->setSearchPaths({dir});
        FileUtils::getInstance()->setWritablePath(dir);
        Director* director = Director::getInstance();
        if (!director->getOpenGLView()) {
            GLView* view = GLView::createWithRect("bench", Rect(0, 0, 768, 1024));
            view->setDesignResolutionSize(768, 1024, ResolutionPolicy::EXACT_FIT);
            director->setOpenGLView(view);
        }
    }
    ~World() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // A node holding `count` sprites of pictures between 40 and 120 pixels, spread over
    // w × h, some turned and scaled.
    Node* scatter(int count, float w, float h) {
        Node* root = Node::create();
        for (int i = 0; i < count; ++i) {
            const int side = 40 + (i * 37) % 80;
            RefPtr<Texture2D> tex(Texture2D::createWithData(picture(side, side, uint32_t(i)), side, side));
            Sprite* s = Sprite::createWithTexture(tex.get());
            s->setPosition(float((i * 53) % int(w)), float((i * 97) % int(h)));
            s->setRotation(float(i * 17 % 90));
            s->setScale(0.75f + float(i % 3) * 0.25f);
            root->addChild(s);
        }
        return root;
    }
};

World& world() {
    static World w;
    w.activate();
    return w;
}

// The target is the run with the save; the one without shows the drawing's share.
void BM_TreatSnapshot20Sprites(benchmark::State& state) {
    Node* treat = world().scatter(20, 237, 358);
    treat->retain();
    const bool save = state.range(0) != 0;
    for (auto _ : state) {
        RenderTexture* rt = RenderTexture::create(237, 358);
        rt->begin();
        treat->visit();
        rt->end();
        if (save && !rt->saveToFile("itemImage_1.png")) state.SkipWithError("save failed");
        AutoreleasePool::current().drain();
    }
    treat->release();
}
BENCHMARK(BM_TreatSnapshot20Sprites)->Arg(1)->Arg(0)->ArgName("save")->Unit(benchmark::kMillisecond);

void BM_Screenshot60Sprites(benchmark::State& state) {
    world();
    Director* director = Director::getInstance();
    if (!director->getRunningScene()) {
        Scene* scene = Scene::create();
        scene->addChild(world().scatter(60, 768, 1024));
        director->runWithScene(scene);
        director->mainLoop();
    }
    const bool save = state.range(0) != 0;
    for (auto _ : state) {
        if (save) {
            if (!utils::saveScreenshot("shot.png")) state.SkipWithError("save failed");
        } else {
            benchmark::DoNotOptimize(utils::captureRunningScene());
        }
        AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_Screenshot60Sprites)->Arg(0)->Arg(1)->ArgName("save")->Unit(benchmark::kMillisecond);

const std::vector<uint8_t>& photoPng() {
    static std::vector<uint8_t> png = [] {
        std::vector<uint8_t> out;
        std::vector<uint8_t> px = picture(1024, 768, 7);
        Image::encodePng(px.data(), 1024, 768, true, out, nullptr);
        return out;
    }();
    return png;
}

// The encoder alone on a window-sized picture of soft art, and the file size it gives.
void BM_EncodePng1024x768(benchmark::State& state) {
    const std::vector<uint8_t> px = picture(1024, 768, 7);
    std::vector<uint8_t> out;
    for (auto _ : state) {
        if (!Image::encodePng(px.data(), 1024, 768, true, out, nullptr)) state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(out.size());
}
BENCHMARK(BM_EncodePng1024x768)->Unit(benchmark::kMillisecond);

void BM_DecodePng1024x768(benchmark::State& state) {
    const std::vector<uint8_t>& png = photoPng();
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        int w = 0, h = 0;
        if (!Image::decodePng(png.data(), png.size(), pixels, w, h, nullptr)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_DecodePng1024x768)->Unit(benchmark::kMillisecond);

// libpng's own reader on the same bytes, straight RGBA out: the floor for our decoder.
void BM_LibpngRead1024x768(benchmark::State& state) {
    const std::vector<uint8_t>& png = photoPng();
    std::vector<uint8_t> pixels(size_t(1024) * 768 * 4);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) state.SkipWithError("read failed");
        image.format = PNG_FORMAT_RGBA;
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_LibpngRead1024x768)->Unit(benchmark::kMillisecond);

}  // namespace
