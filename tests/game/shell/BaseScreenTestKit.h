#pragma once

// What the screen tests share: a clean engine and game state, the Java side on the shared
// JVM with every call time-stamped on the virtual clock, solid pictures for every button
// the screens hit, and readers of the audio record and of the scene graph.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/BridgeState.h"
#include "app/GameState.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "engine/core/input/EventDispatcher.h"
#include "engine/jni/JniCall.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/AudioEvent.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/core/Sprite.h"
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

    // Each size is encoded once per program: the big backgrounds are slow to compress.
    void picture(const std::string& name, int w, int h) {
        static std::map<std::pair<int, int>, std::vector<uint8_t>> encoded;
        auto& png = encoded[{w, h}];
        if (png.empty()) png = encodePng(w, h, solidPixels(w, h, eng::Color4B(200, 40, 40, 255)));
        ASSERT_TRUE(writeBytes(assetDir() + name, png));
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

    // --- audio -------------------------------------------------------------------------
    std::vector<eng::AudioEvent> events(eng::AudioEvent::Kind kind) const {
        std::vector<eng::AudioEvent> out;
        for (const eng::AudioEvent& e : audio()->getEvents())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    std::vector<eng::AudioEvent> effectsOf(const std::string& file) const {
        std::vector<eng::AudioEvent> out;
        for (const eng::AudioEvent& e : events(eng::AudioEvent::Kind::PlayEffect))
            if (e.file == file) out.push_back(e);
        return out;
    }
    // The time of the first stop of `id` that met a playing sound; -1 when none.
    double stopTimeOf(unsigned id) const {
        for (const eng::AudioEvent& e : events(eng::AudioEvent::Kind::StopEffect))
            if (e.id == id && e.matched) return e.time;
        return -1;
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
    double frame() const { return director()->getAnimationInterval(); }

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
