/*
 * Gives a benchmark an engine it can drive by hand: construction resets the engine and the game's
 * program-wide state, makes temporary folders and opens a view, and destruction undoes this.
 * Pictures and text files go into those folders before a scene that loads them is built. Time
 * passes only through frame(), which the longer steps repeat, and touches go straight to the view
 * between frames. The engine's singletons and the game's globals are shared by the whole process,
 * so two benches must not be alive at once.
 */
#include "GameBenchKit.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/BridgeState.h"
#include "app/GameState.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/draw/Renderer.h"
#include "engine/core/input/Device.h"
#include "engine/core/input/EventDispatcher.h"
#include "engine/image/Image.h"
#include "engine/image/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine_ext/SceneChangeHook.h"
#include "toolkit/SoundCues.h"

namespace fs = std::filesystem;

namespace {

// The pool is drained on both sides of the Director's end, so objects waiting there are let go
// while the texture cache and the other singletons still exist. A last drain takes what their
// teardown left behind, and the clock is reset after everything else.
void resetEngine() {
    eng::AutoreleasePool::current().drain();
    eng::Director::destroyInstance();
    eng::AutoreleasePool::current().drain();
    eng::TextureCache::destroyInstance();
    eng::UserDefault::destroyInstance();
    eng::SimpleAudioEngine::destroyInstance();
    eng::FileUtils::destroyInstance();
    eng::Renderer::resetCurrent();
    eng::GLView::resetGLContextAttrs();
    eng::Device::reset();
    eng::AutoreleasePool::current().drain();
    eng::Clock::reset();
}

// All four bytes of a pixel are 200, so the picture is a light grey that is slightly see-through.
// The sizes are widened before multiplying, and the name may contain subfolders, which are made
// first.
void solidPng(const std::string& folder, const std::string& name, int w, int h) {
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 200);
    fs::path full = fs::path(folder) / name;
    fs::create_directories(full.parent_path());
    eng::Image::savePng(pixels.data(), w, h, true, full.string());
}

}  // namespace

GameBench::GameBench(unsigned long long seed) {
    resetEngine();
    resetGameState();
    resetBridgeState();
    resetSoundCues();
    isIphone5 = true;
    I5_Height = 44;
    I5_Width = 44;
    eng::setLogSink([](const eng::LogLine&) {});
    eng::Random::seed(seed);

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pg-bench-XXXXXX";
    // mkdtemp writes the folder's final name over the X's, so it needs a writable buffer with its
    // own terminating zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) root_ = buf.data();
    assetDir_ = root_ + "/assets/";
    writableDir_ = root_ + "/writable/";
    fs::create_directories(assetDir_);
    fs::create_directories(writableDir_);
    eng::FileUtils::getInstance()->setSearchPaths({assetDir_});
    eng::FileUtils::getInstance()->setWritablePath(writableDir_);

    eng::Director* d = eng::Director::getInstance();
    eng::GLView* v = eng::GLView::createWithRect("bench", eng::Rect(0, 0, 768, 1024));
    // The design size equals the view size, so the scale is 1 on both axes and benchmarks can mix
    // the two units, apart from the direction of y.
    v->setDesignResolutionSize(768, 1024, eng::ResolutionPolicy::EXACT_FIT);
    d->setOpenGLView(v);
    d->setAnimationInterval(1.0 / 60.0);
    SceneChangeHook::install();
}

GameBench::~GameBench() {
    resetEngine();
    resetSoundCues();
    resetGameState();
    resetBridgeState();
    eng::setLogSink({});
    // With an error code, a failed copy or removal is ignored instead of throwing out of the
    // destructor.
    std::error_code ec;
    // Kept for comparing the files between builds when asked.
    if (const char* keep = std::getenv("PG_BENCH_KEEP"); keep && *keep && !root_.empty()) {
        // Counts from 0 over the process, and the benchmark library may call one benchmark
        // function several times, so a single benchmark can fill several numbered folders.
        static int run = 0;
        const fs::path to = fs::path(keep) / std::to_string(run++);
        fs::create_directories(to, ec);
        fs::copy(writableDir_, to,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    }
    if (!root_.empty()) fs::remove_all(root_, ec);
}

void GameBench::picture(const std::string& name, int w, int h) const {
    solidPng(assetDir_, name, w, h);
}

void GameBench::writablePicture(const std::string& name, int w, int h) const {
    solidPng(writableDir_, name, w, h);
}

void GameBench::writeFile(const std::string& name, const std::string& text) const {
    fs::path full = fs::path(assetDir_) / name;
    fs::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
}

void GameBench::run(eng::Scene* scene) {
    eng::Director::getInstance()->runWithScene(scene);
    frame();
}

void GameBench::frame() { eng::Director::getInstance()->mainLoop(); }

void GameBench::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void GameBench::advance(double seconds) {
    // Rounds to the nearest whole frame: at 1/60 s, 0.7 s is 42 frames and 0.63 s (37.8) is 38.
    // Plain truncation could lose a frame when the division lands just below a whole number.
    frames(int(std::llround(seconds / eng::Director::getInstance()->getAnimationInterval())));
}

void GameBench::drain() { eng::AutoreleasePool::current().drain(); }

void GameBench::touchBegin(float x, float y) {
    // Begin, move and end all use touch id 0, which makes them one finger's stroke.
    eng::Director::getInstance()->getOpenGLView()->handleTouchesBegin(0, x, y);
}

void GameBench::touchMove(float x, float y) {
    eng::Director::getInstance()->getOpenGLView()->handleTouchesMove(0, x, y);
}

void GameBench::touchEnd(float x, float y) {
    eng::Director::getInstance()->getOpenGLView()->handleTouchesEnd(0, x, y);
}

void GameBench::tap(float x, float y) {
    touchBegin(x, y);
    touchEnd(x, y);
}

void GameBench::tapFitted(float x, float y) {
    // Only y is fitted: design y 168.6 becomes 1024 - (512 - 343.4 * 0.8) = 786.72.
    tap(x, fittedY(y));
}

void GameBench::tapAt(const eng::Node* space, const eng::Vec2& p) {
    const eng::Vec2 v = viewOf(space, p);
    tap(v.x, v.y);
}

void GameBench::tapNode(const eng::Node* node) {
    const eng::Vec2 v = viewPointOf(node);
    tap(v.x, v.y);
}

eng::Vec2 GameBench::viewOf(const eng::Node* space, const eng::Vec2& p) {
    return eng::Director::getInstance()->convertToUI(space->convertToWorldSpace(p));
}

eng::Vec2 GameBench::viewPointOf(const eng::Node* node) {
    // The centre is taken in the node's own space, so the conversion accounts for its position and
    // scale at this moment; a moving node must be asked again.
    const eng::Size& s = node->getContentSize();
    return viewOf(node, eng::Vec2(s.width / 2, s.height / 2));
}
