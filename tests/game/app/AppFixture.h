#pragma once

// What the app tests share: a clean engine and the embedded JVM with the app's Java side,
// the program-wide and bridge state back at their values at load, and the game started the
// way the app starts it (library-load hook, context attributes, launch).

#include <string>
#include <vector>

#include "app/AppMain.h"
#include "app/BridgeState.h"
#include "app/GameState.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/Application.h"
#include "engine/platform/UserDefault.h"
#include "engine_ext/SkeletonDataCache.h"
#include "tests/jvm_support/TestJvm.h"
#include "tests/support/EngineFixture.h"

class AppFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        jvm().prepare();
        resetGameState();
        resetBridgeState();
        SkeletonDataCache::destroyInstance();
    }
    void TearDown() override {
        jvm().expectClean();
        eng::JniHelper::setCallObserver(nullptr);
        SkeletonDataCache::destroyInstance();
        resetGameState();
        resetBridgeState();
        EngineFixture::TearDown();
    }

    TestJvm& jvm() { return TestJvm::instance(); }

    // The library-load hook as the JVM runs it (which calls android_app_init), then what the
    // engine asks of the application before and once the surface exists.
    bool startGame() {
        jvm().runLibraryLoadHook(&JNI_OnLoad);
        eng::Application* app = eng::Application::getInstance();
        if (!app) {
            ADD_FAILURE() << "no application after the library-load hook";
            return false;
        }
        app->initGLContextAttrs();
        return app->applicationDidFinishLaunching();
    }

    // A new director with the harness's view (768 x 1024, 1/60 s) and no scene: a new run
    // of the same process, for tests that launch more than once.
    void freshDirector() {
        eng::Director::destroyInstance();
        eng::GLView* v = eng::GLView::createWithRect("test", eng::Rect(0, 0, 768, 1024));
        v->setDesignResolutionSize(768, 1024, eng::ResolutionPolicy::EXACT_FIT);
        director()->setOpenGLView(v);
        director()->setAnimationInterval(1.0 / 60.0);
    }

    eng::UserDefault* store() const { return eng::UserDefault::getInstance(); }
    // The store as the next run reads it from its file.
    eng::UserDefault* reloadedStore() const {
        eng::UserDefault::destroyInstance();
        return eng::UserDefault::getInstance();
    }

    // The first child of the running (or, with `next`, the pending) scene, as T; null when
    // there is none or it is not a T.
    template <class T>
    T* screenOf(eng::Scene* scene) const {
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    template <class T>
    T* runningScreen() const {
        return screenOf<T>(director()->getRunningScene());
    }

    // The names of the Java methods called since the last drain.
    std::vector<std::string> javaMethods() {
        std::vector<std::string> out;
        for (const JavaCallRecord& c : jvm().drainCalls()) out.push_back(c.method);
        return out;
    }
};
