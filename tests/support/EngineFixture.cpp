/*
 * Gives each test an engine built from nothing and takes it down again afterwards. SetUp() clears
 * leftovers, makes a temporary folder, hooks the log, seeds the random numbers and then creates
 * the view. A test moves time only by running main loop frames, as advance() and runScene() do
 * through frames(), and sends input through the view in between. Results are read back from the
 * captured log lines and from the audio engine's record of events. TearDown() ends with a count of
 * nodes still alive.
 */
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/draw/Renderer.h"
#include "engine/core/input/Device.h"
#include "engine/core/input/KeyCode.h"
#include "engine/image/TextureCache.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/platform/UserDefault.h"

namespace fs = std::filesystem;
using namespace eng;

// Runs at both ends of a test, so state left by code outside the fixture is cleared too. The
// director goes first, while the texture cache, audio and file singletons still exist for whatever
// its scenes do as they end.
void EngineFixture::resetEngine() {
    AutoreleasePool::current().drain();
    Director::destroyInstance();
    // Objects autoreleased while the director is destroyed would otherwise stay alive while the
    // singletons below are removed.
    AutoreleasePool::current().drain();
    TextureCache::destroyInstance();
    UserDefault::destroyInstance();
    SimpleAudioEngine::destroyInstance();
    FileUtils::destroyInstance();
    Renderer::resetCurrent();
    GLView::resetGLContextAttrs();
    Device::reset();
    AutoreleasePool::current().drain();
    // The clock goes back only after the last drain, so destructors run by that drain still see
    // the time of the test.
    Clock::reset();
}

void EngineFixture::SetUp() {
    resetEngine();
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. With TMPDIR=/var/t the pattern is
    // /var/t/pg-engine-XXXXXX.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pg-engine-XXXXXX";
    // mkdtemp() overwrites the six X characters with the name it picked, so it needs a writable
    // buffer ending in a zero byte.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    root_ = buf.data();
    assetDir_ = root_ + "/assets/";
    writableDir_ = root_ + "/writable/";
    fs::create_directories(assetDir_);
    fs::create_directories(writableDir_);

    logLines_.clear();
    // The sink captures this fixture, so TearDown() has to remove it before the fixture is
    // destroyed.
    setLogSink([this](const LogLine& line) { logLines_.push_back(line); });
    Random::seed(kSeed);

    FileUtils::getInstance()->setSearchPaths({assetDir_});
    FileUtils::getInstance()->setWritablePath(writableDir_);

    Director* d = Director::getInstance();
    GLView* v = GLView::createWithRect("test", Rect(0, 0, 768, 1024));
    v->setDesignResolutionSize(768, 1024, ResolutionPolicy::EXACT_FIT);
    d->setOpenGLView(v);
    d->setAnimationInterval(1.0 / 60.0);
}

void EngineFixture::TearDown() {
    resetEngine();
    // Removed after the reset, so lines logged during the shutdown still reach logLines_.
    setLogSink({});
    // root_ is empty if mkdtemp() failed. TearDown() runs even then, because a fatal failure in
    // SetUp() skips only the test body.
    if (!root_.empty()) {
        std::error_code ec;
        // The error_code form does not throw on a file system error, so a folder that can't be
        // removed doesn't fail the test.
        fs::remove_all(root_, ec);
    }
    // This has to follow resetEngine(): nodes waiting in the autorelease pool are freed there, so
    // a node still counted here is kept by a reference somewhere.
    EXPECT_EQ(Node::liveNodeCount(), 0) << "nodes left alive after the engine was torn down";
}

std::string EngineFixture::writeFile(const std::string& relPath, const std::string& bytes) {
    return writeFile(relPath, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::string EngineFixture::writeFile(const std::string& relPath, const std::vector<uint8_t>& bytes) {
    // relPath must be relative, since joining an absolute path would replace assetDir_ altogether.
    fs::path full = fs::path(assetDir_) / relPath;
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << full;
    return full.string();
}

void EngineFixture::setUpView(float frameWidth, float frameHeight) {
    GLView* v = view();
    v->setFrameSize(frameWidth, frameHeight);
    v->setDesignResolutionSize(768, 1024, ResolutionPolicy::EXACT_FIT);
}

Director* EngineFixture::director() const { return Director::getInstance(); }

GLView* EngineFixture::view() const { return Director::getInstance()->getOpenGLView(); }

void EngineFixture::advance(double seconds) {
    // Rounding is needed because the quotient may fall just below a whole number. At 1/60 s, 0.5 s
    // has to give 30 frames, and cutting off 29.999 would give 29.
    frames(int(std::llround(seconds / director()->getAnimationInterval())));
}

void EngineFixture::frames(int n) {
    for (int i = 0; i < n; ++i) director()->mainLoop();
}

double EngineFixture::now() const { return Clock::now(); }

void EngineFixture::runScene(Scene* scene) {
    if (director()->getRunningScene()) director()->replaceScene(scene);
    else director()->runWithScene(scene);
    frames(1);
}

void EngineFixture::touchBegin(int id, float x, float y) { view()->handleTouchesBegin(id, x, y); }

void EngineFixture::touchMove(int id, float x, float y) { view()->handleTouchesMove(id, x, y); }

void EngineFixture::touchEnd(int id, float x, float y) { view()->handleTouchesEnd(id, x, y); }

void EngineFixture::touchCancel(int id, float x, float y) { view()->handleTouchesCancel(id, x, y); }

// No frame runs between the two calls, so begin and end are delivered at the same now().
void EngineFixture::tap(float x, float y) {
    touchBegin(0, x, y);
    touchEnd(0, x, y);
}

Vec2 EngineFixture::viewPointOf(const Node* node) const {
    const Size& s = node->getContentSize();
    // The centre is taken in the node's own space, (50, 20) for a content size of 100 by 40, so
    // the node's transform and those of its parents are applied by the conversion.
    Vec2 world = node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    return director()->convertToUI(world);
}

void EngineFixture::touchNode(const Node* node, int id) {
    Vec2 p = viewPointOf(node);
    touchBegin(id, p.x, p.y);
}

void EngineFixture::tapNode(const Node* node, int id) {
    // The point is computed once, before the touch begins, so the end lands in the same place even
    // if the node moves in response.
    Vec2 p = viewPointOf(node);
    touchBegin(id, p.x, p.y);
    touchEnd(id, p.x, p.y);
}

void EngineFixture::backKey() {
    view()->handleKeyPressed(KeyCode::KEY_BACK);
    view()->handleKeyReleased(KeyCode::KEY_BACK);
}

void EngineFixture::tilt(double x, double y, double z) { view()->handleAcceleration(x, y, z, now()); }

void EngineFixture::enterBackground() {
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void EngineFixture::enterForeground() {
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

size_t EngineFixture::logCount(const std::string& part) const {
    size_t n = 0;
    for (const LogLine& l : logLines_) {
        // A line counts once however often it contains the text, and an empty text matches every
        // line.
        if (l.text.find(part) != std::string::npos) ++n;
    }
    return n;
}

double EngineFixture::frame() const {
    return director()->getAnimationInterval();
}

SimpleAudioEngine* EngineFixture::audio() const { return SimpleAudioEngine::getInstance(); }

// Returns copies in the recorded order, so a result a test holds doesn't change when more sounds
// are played.
std::vector<AudioEvent> EngineFixture::events(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : audio()->getEvents())
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<AudioEvent> EngineFixture::plays() const {
    return events(AudioEvent::Kind::PlayEffect);
}

std::vector<std::string> EngineFixture::playedFiles() const {
    std::vector<std::string> out;
    for (const AudioEvent& e : plays()) out.push_back(e.file);
    return out;
}

double EngineFixture::stopTimeOf(unsigned id) const {
    for (const AudioEvent& e : events(AudioEvent::Kind::StopEffect))
        if (e.id == id && e.matched) return e.time;
    return -1;
}
