/*
 * Puts a centred picture on a new scene and hands over to the main menu through a one-shot timer.
 * createScene owns the layer until the scene takes it, and it returns the scene even when the
 * layer could not be made, so the caller gets an empty scene in that case.
 */
#include "shell/SplashScreen.h"

#include <new>

#include "app/demoClass.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "shell/MainScreen.h"
#include "toolkit/ScreenRatio.h"

eng::Scene* SplashScreen::createScene() {
    eng::Scene* scene = eng::Scene::create();
    SplashScreen* layer = new (std::nothrow) SplashScreen();
    if (!layer) {
        eng::logWrite(eng::LogPriority::Error, "SplashScreen", "cannot allocate the splash layer");
        return scene;
    }
    if (!layer->init()) {
        eng::logWrite(eng::LogPriority::Error, "SplashScreen",
                      "the splash layer failed to initialise");
        // The layer has not been autoreleased yet, so this drops the reference that new gave.
        layer->release();
        return scene;
    }
    layer->autorelease();
    scene->addChild(layer);
    return scene;
}

bool SplashScreen::init() {
    if (!eng::Layer::init()) return false;
    demoClass::ZOQPromotion_HideMoreButton();

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    splash_ = eng::Sprite::create("Splash.png");
    splash_->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    // Each axis has its own factor, so the picture may stretch instead of keeping its proportions.
    splash_->setScaleX(ScreenRatio::RX());
    splash_->setScaleY(ScreenRatio::RY());
    addChild(splash_);

    scheduleOnce(schedule_selector(SplashScreen::RunMyScene), 1.0);
    return true;
}

void SplashScreen::RunMyScene(float /*dt*/) {
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadZOQPromotion();
    eng::Director::getInstance()->replaceScene(MainScreen::createScene());
}
