#pragma once

// What the screen tests share: a clean engine and game state, the Java side on the shared
// JVM with every call time-stamped on the virtual clock, solid pictures for every button
// the screens hit (and any other a test asks for), touches at points of a layer, readers of
// the audio record and of the scene graph, and steppers that watch the scene switches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/BridgeState.h"
#include "app/GameState.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Transition.h"
#include "engine/core/input/EventDispatcher.h"
#include "engine/image/Texture2D.h"
#include "engine/jni/JniCall.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/AudioEvent.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/ProgressTimer.h"
#include "engine_ext/SceneChangeHook.h"
#include "tests/jvm_support/TestJvm.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"
#include "toolkit/SoundCues.h"

namespace sh2 {

struct JavaCall {
    double time;
    std::string classPath;
    std::string method;
    std::string args;  // JSON array
};

class ScreenFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        resetGameState();
        resetBridgeState();
        resetSoundCues();
        // What launch sets on every device.
        isIphone5 = true;
        I5_Height = 44;
        I5_Width = 44;
        SceneChangeHook::install();
        TestJvm::instance().prepare();
        calls_.clear();
        eng::JniHelper::setCallObserver([this](const eng::JniCall& call) {
            calls_.push_back({eng::Clock::now(), call.classPath, call.method, call.argsJson()});
        });
        for (const auto& [file, size] : pictures()) picture(file, size.first, size.second);
    }

    void TearDown() override {
        eng::JniHelper::setCallObserver(nullptr);
        TestJvm::instance().expectClean();
        resetSoundCues();
        resetGameState();
        resetBridgeState();
        EngineFixture::TearDown();
    }

    // --- pictures ----------------------------------------------------------------------
    // Every picture the shell screens tap, by size; the rest are left missing (empty).
    static const std::map<std::string, std::pair<int, int>>& pictures() {
        static const std::map<std::string, std::pair<int, int>> sizes = [] {
            std::map<std::string, std::pair<int, int>> m = {
                {"level_btn.png", {80, 80}},
                {"mainscreen_bg.png", {768, 1024}},
                {"mainscreen_title.png", {400, 200}},
                {"mainscreen_playbtn.png", {200, 120}},
                {"mainscreen_vocal_on.png", {80, 80}},
                {"mainscreen_vocal_off.png", {80, 80}},
                {"mainscreen_sound_on.png", {80, 80}},
                {"mainscreen_sound_off.png", {80, 80}},
                {"level_bg.png", {768, 1024}},
                {"Complete_PopupBg.png", {700, 900}},
                {"inner_next.png", {80, 80}},
                {"inner_prev.png", {80, 80}},
                {"level_home.png", {80, 80}},
            };
            for (int level = 1; level <= 12; ++level)
                m["level_" + std::to_string(level) + ".png"] = {250, 250};
            return m;
        }();
        return sizes;
    }

    // A solid red picture of w x h under the asset folder.
    void picture(const std::string& name, int w, int h) {
        solid(name, w, h, eng::Color4B(200, 40, 40, 255));
    }
    // Each size and colour is encoded once per program: the big backgrounds are slow to
    // compress.
    void solid(const std::string& name, int w, int h, eng::Color4B colour) {
        static std::map<std::tuple<int, int, uint32_t>, std::vector<uint8_t>> encoded;
        const uint32_t rgba = uint32_t(colour.r) << 24 | uint32_t(colour.g) << 16 |
                              uint32_t(colour.b) << 8 | colour.a;
        auto& png = encoded[{w, h, rgba}];
        if (png.empty()) png = encodePng(w, h, solidPixels(w, h, colour));
        ASSERT_TRUE(writeBytes(assetDir() + name, png));
    }
    // The finished treat's photo "itemImage_<n>.png" in the writable folder, 237 x 358 by
    // default, as the scene that made it writes it.
    std::string treatPath(int n) const {
        return writableDir() + "itemImage_" + std::to_string(n) + ".png";
    }
    void writeTreat(int n, eng::Color4B colour, int w = 237, int h = 358) {
        ASSERT_TRUE(writePng(treatPath(n), w, h, colour));
    }
    // The file name (without folders) of the picture a sprite shows, also of a missing one.
    static std::string pictureOf(const eng::Sprite* sprite) {
        const std::string& path = sprite->getTexture()->getPath();
        const size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    // --- touches at points of a node's own space (a scene layer's, mostly) --------------
    eng::Vec2 viewOf(const eng::Node* space, const eng::Vec2& p) const {
        return director()->convertToUI(space->convertToWorldSpace(p));
    }
    void downAt(const eng::Node* space, const eng::Vec2& p, int id = 0) {
        const eng::Vec2 v = viewOf(space, p);
        touchBegin(id, v.x, v.y);
    }
    void moveAt(const eng::Node* space, const eng::Vec2& p, int id = 0) {
        const eng::Vec2 v = viewOf(space, p);
        touchMove(id, v.x, v.y);
    }
    void upAt(const eng::Node* space, const eng::Vec2& p, int id = 0) {
        const eng::Vec2 v = viewOf(space, p);
        touchEnd(id, v.x, v.y);
    }
    void tapAt(const eng::Node* space, const eng::Vec2& p, int id = 0) {
        downAt(space, p, id);
        upAt(space, p, id);
    }

    // --- Java side ---------------------------------------------------------------------
    const std::vector<JavaCall>& javaCalls() const { return calls_; }
    std::vector<JavaCall> callsOf(const std::string& method) const {
        std::vector<JavaCall> out;
        for (const JavaCall& c : calls_)
            if (c.method == method) out.push_back(c);
        return out;
    }
    void clearCalls() { calls_.clear(); }

    // --- audio, beside the engine fixture's readers -------------------------------------
    // "Since" a time takes what happened at it too, with a nanosecond's slack for times
    // summed from frames.
    // The plays of sound effects since a time, in order, and their files.
    std::vector<eng::AudioEvent> playsSince(double since) const {
        std::vector<eng::AudioEvent> out;
        for (const eng::AudioEvent& e : plays())
            if (e.time >= since - 1e-9) out.push_back(e);
        return out;
    }
    using EngineFixture::playedFiles;
    std::vector<std::string> playedFiles(double since) const {
        std::vector<std::string> out;
        for (const eng::AudioEvent& e : playsSince(since)) out.push_back(e.file);
        return out;
    }
    // How many effects have played so far, and the files played after such a mark.
    size_t playCount() const { return plays().size(); }
    std::vector<std::string> playedSince(size_t mark) const {
        const std::vector<std::string> files = playedFiles();
        return std::vector<std::string>(files.begin() + std::min(mark, files.size()), files.end());
    }
    // The plays of one file: all, since a time, how many.
    std::vector<eng::AudioEvent> effectsOf(const std::string& file) const {
        std::vector<eng::AudioEvent> out;
        for (const eng::AudioEvent& e : plays())
            if (e.file == file) out.push_back(e);
        return out;
    }
    std::vector<eng::AudioEvent> effectsOf(const std::string& file, double since) const {
        std::vector<eng::AudioEvent> out;
        for (const eng::AudioEvent& e : effectsOf(file))
            if (e.time >= since - 1e-9) out.push_back(e);
        return out;
    }
    size_t playsOf(const std::string& file) const { return effectsOf(file).size(); }
    // The time of the first play of `file` since `since`; -1 when none.
    double firstPlay(const std::string& file, double since) const {
        const auto after = effectsOf(file, since);
        return after.empty() ? -1 : after.front().time;
    }

    // --- scenes ------------------------------------------------------------------------
    eng::Scene* running() const { return director()->getRunningScene(); }
    // The first child of the running scene as T (the screen layer), or null.
    template <class T>
    T* screen() const {
        eng::Scene* scene = running();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    bool dispatcherOn() const { return director()->getEventDispatcher()->isEnabled(); }

    // Steps frames until `done` holds; false after `limit` s.
    bool stepUntil(const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit; t += frame()) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    template <class T>
    bool runningIs() const {
        return dynamic_cast<T*>(running()) != nullptr;
    }
    // Steps until a transition of type T runs; the time it was first seen, or -1.
    template <class T>
    double untilTransition(double limit) {
        return stepUntil([this] { return runningIs<T>(); }, limit) ? now() : -1;
    }

    // Steps frames until the running scene is no transition; false after `limit` s.
    bool settle(double limit = 5.0) {
        for (double t = 0; t < limit; t += frame()) {
            if (running() && !dynamic_cast<eng::TransitionScene*>(running()) &&
                !director()->getNextScene())
                return true;
            frames(1);
        }
        return false;
    }

    // Nodes in the running scene's tree, itself included, with the sprite that a progress
    // timer holds outside the tree.
    static int64_t treeSize(const eng::Node* node) {
        int64_t n = 1;
        for (const eng::Node* child : node->getChildren()) n += treeSize(child);
        if (auto* bar = dynamic_cast<const eng::ProgressTimer*>(node); bar && bar->getSprite())
            n += treeSize(bar->getSprite());
        return n;
    }
    // Every live node belongs to the running scene: nothing of a left screen remains.
    void expectOnlyRunningSceneAlive() {
        frames(2);
        eng::AutoreleasePool::current().drain();
        ASSERT_NE(running(), nullptr);
        EXPECT_EQ(eng::Node::liveNodeCount(), treeSize(running()));
    }

private:
    std::vector<JavaCall> calls_;
};

}  // namespace sh2
