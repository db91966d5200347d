#include "app/GameApplication.h"

#include <string>

#include "app/BridgeState.h"
#include "app/GameState.h"
#include "app/demoClass.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine_ext/SceneChangeHook.h"
#include "engine_ext/SkeletonDataCache.h"
#include "shell/SplashScreen.h"

namespace {

constexpr const char* kViewName = "PlayfieldCanvasStage";
constexpr int kDefaultLanguage = 13;
constexpr int kTallScreenUnit = 44;

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

// Every write of launch is flushed at once.
void storeFloat(const char* key, float value) {
    store()->setFloatForKey(key, value);
    store()->flush();
}

void storeBool(const char* key, bool value) {
    store()->setBoolForKey(key, value);
    store()->flush();
}

}  // namespace

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() = default;

bool GameApplication::applicationDidFinishLaunching() {
    // Java callbacks from other threads are handed to the thread that runs the frames.
    markEngineThread();

    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    if (!view) {
        view = eng::GLView::create(kViewName);
        director->setOpenGLView(view);
    }
    // Every switch stops the outgoing scene and gives the incoming one the stored ratio, and
    // every skeleton made from files asks the data cache first.
    SceneChangeHook::install();
    SkeletonDataCache::install();

    LanguageID = store()->getBoolForKey("IsLocalAppLanguage", false)
                     ? store()->getIntegerForKey("MyMultiLanguageID", 0)
                     : kDefaultLanguage;
    demoClass::My_LanguageCodeIs(kDefaultLanguage);

    // Clears the flags of the atlases the last run registered (bounded however large the
    // stored end is) and restarts the numbering.
    SkeletonDataCache::resetStoredKeys();

    storeFloat("AdScaleRatio", 1.0f);
    storeFloat("Scale_Ratio", 1.0f);
    storeBool("Ad_Gravity_Bottom", false);

    isIphone5 = true;
    I5_Width = kTallScreenUnit;
    I5_Height = kTallScreenUnit;

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    // The host paces its frames by what the application asked for.
    setAnimationInterval(1.0 / 60.0);
    view->setDesignResolutionSize(768, 1024, eng::ResolutionPolicy::EXACT_FIT);
    director->setProjection(eng::Director::Projection::_2D);

    director->runWithScene(SplashScreen::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    eng::Director::getInstance()->pause();
    eng::SimpleAudioEngine* audio = eng::SimpleAudioEngine::getInstance();
    audio->pauseAllEffects();
    audio->setEffectsVolume(0.0f);
    // The music keeps running, silently.
    audio->setBackgroundMusicVolume(0.0f);
}

void GameApplication::applicationWillEnterForeground() {
    eng::Director::getInstance()->resume();
    eng::SimpleAudioEngine* audio = eng::SimpleAudioEngine::getInstance();
    audio->resumeAllEffects();
    if (music == 1) audio->setBackgroundMusicVolume(1.0f);
    if (effects == 1) audio->setEffectsVolume(1.0f);
}

void GameApplication::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisamplingCount = 0;
    eng::GLView::setGLContextAttrs(attrs);
}
