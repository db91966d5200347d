/*
 * Supplies what the game's screens share: a checked way to construct them, listeners for keys,
 * tilt and touch, input locks, guarded voices and the exit to the level select. The listeners
 * forward to virtual methods, so a derived screen reacts by overriding and binds nothing itself.
 * Touch handlers store the finger's place in touchPoint, and the hit tests read only that member,
 * so a touch must be read before it is tested. Locks and the rub gate reopen through timers on the
 * layer; clearing those timers also cancels the reopening.
 */
#include "shell/BaseScreen.h"

#include "app/GameState.h"
#include "app/GoogleAnalytics.h"
#include "app/demoClass.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/Actions.h"
#include "engine/core/input/Device.h"
#include "engine/core/input/EventDispatcher.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "shell/Level_screen.h"
#include "toolkit/LocalZOrderAction.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundCues.h"

namespace {

constexpr const char* kTag = "BaseScreen";
constexpr const char* kLevelButtonFile = "level_btn.png";
constexpr double kLevelButtonDelay = 0.3;
constexpr double kLevelScreenFade = 0.1;
constexpr double kRubGateTime = 0.5;
// Longer than kDragHomeTime by 0.05 s, so touch comes back only once the item has reached home.
constexpr float kDragLock = 0.5f;
constexpr double kDragHomeTime = 0.45;

eng::EventDispatcher* dispatcher() { return eng::Director::getInstance()->getEventDispatcher(); }

}  // namespace

BaseScreen::BaseScreen(TouchLock family) : touchLock_(family) {}

BaseScreen::~BaseScreen() = default;

// The object arrives holding the one reference that new gave it. Success hands that reference to
// the autorelease pool, so the caller must add the layer to a parent or retain it; failure gives
// it up with release.
eng::Layer* BaseScreen::adopt(BaseScreen* fresh, const char* className) {
    if (!fresh) {
        eng::logPrint(eng::LogPriority::Error, kTag, "%s: out of memory", className);
        return nullptr;
    }
    if (!fresh->init()) {
        eng::logPrint(eng::LogPriority::Error, kTag, "%s: init failed, empty scene", className);
        // What init armed before failing holds references to the layer: drop them first.
        fresh->cleanup();
        fresh->release();
        return nullptr;
    }
    fresh->autorelease();
    return fresh;
}

// A null layer still yields a scene, so callers have something to pass to replaceScene even after
// a failed init.
eng::Scene* BaseScreen::wrapInScene(eng::Layer* layer) {
    eng::Scene* scene = eng::Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

bool BaseScreen::init() { return eng::Layer::init(); }

// --- init steps ------------------------------------------------------------------------

void BaseScreen::reportScreen(const std::string& name) { GoogleAnalytics::sendScreen(name); }

void BaseScreen::hidePromotion() {
    demoClass::ZOQPromotion_ShowHomeScreenPopup(false);
    demoClass::ZOQPromotion_HideMoreButton();
}

// The listener joins the dispatcher switched off and EnableKeyBack switches it on later, so a key
// released during the first enableAfter seconds is ignored. A second call stops at the guard and
// its delay is not used.
void BaseScreen::addKeyListener(double enableAfter) {
    if (keyListener) return;
    keyListener = eng::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
        onKeyReleased(key, event);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener, this);
    keyListener->setEnabled(false);
    scheduleOnce(schedule_selector(BaseScreen::EnableKeyBack), enableAfter);
}

void BaseScreen::scheduleEnabledKeyBack(double delay) {
    scheduleOnce(schedule_selector(BaseScreen::EnabledKeyBack), delay);
}

void BaseScreen::addTiltListener() {
    if (accelListener) return;
    accelListener = eng::EventListenerAcceleration::create(
        [this](eng::Acceleration* acc, eng::Event* event) { onAcceleration(acc, event); });
    dispatcher()->addEventListenerWithSceneGraphPriority(accelListener, this);
    // The listener is in place but the sensor is off: a screen that wants tilt has to switch the
    // accelerometer on itself.
    eng::Device::setAccelerometerEnabled(false);
}

void BaseScreen::addTouchListener(bool swallow, CancelledTouch cancelled) {
    if (touchListener) return;
    touchListener = eng::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(swallow);
    // The returned value decides whether this touch's moves and end reach the screen; false gives
    // the touch up.
    touchListener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchesBegan(t, e); };
    touchListener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchesEnded(t, e); };
    if (cancelled == CancelledTouch::AsEnded)
        touchListener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchesEnded(t, e); };
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
}

ParticleSetup* BaseScreen::addCelebrationLayer(int z) {
    // The new layer is created before the old one is removed, so a failed creation leaves the
    // earlier celebration in place although null is returned.
    ParticleSetup* layer = ParticleSetup::create();
    if (!layer) return nullptr;
    if (celebration) celebration->removeFromParent();
    celebration = layer;
    addChild(celebration, z);
    return celebration;
}

void BaseScreen::scheduleStartVocal(double delay) {
    scheduleOnce(schedule_selector(BaseScreen::Start_Vocal), delay);
}

// The background is expected to be a child of the layer, so the two scales multiply: 0.8 * 1.25 =
// 1.0. It keeps its full height while the layer's other children are squeezed to 0.8.
void BaseScreen::applyTallScreenFit(eng::Node* background, float backgroundScaleY) {
    if (!isIphone5) return;
    setScaleY(0.8f);
    if (background) background->setScaleY(backgroundScaleY);
}

// --- virtual slots -----------------------------------------------------------------------

void BaseScreen::onAcceleration(eng::Acceleration*, eng::Event*) {}

void BaseScreen::onKeyReleased(eng::KeyCode, eng::Event*) {}

// An override that does not call this version must read the touch and try the level button itself,
// in that order.
bool BaseScreen::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    tryLevelButton();
    return true;
}

void BaseScreen::onTouchesMoved(eng::Touch* touch, eng::Event*) { readTouch(touch); }

void BaseScreen::onTouchesEnded(eng::Touch* touch, eng::Event*) { readTouch(touch); }

void BaseScreen::Start_Vocal(float) {}

// --- locks -------------------------------------------------------------------------------

void BaseScreen::EnableTouch(float) {
    if (touchListener) touchListener->setEnabled(true);
}

void BaseScreen::DisableTouch() {
    if (touchListener) touchListener->setEnabled(false);
}

void BaseScreen::EnableKeyBack(float) {
    if (keyListener) keyListener->setEnabled(true);
}

void BaseScreen::DisableKeyBack() {
    if (keyListener) keyListener->setEnabled(false);
}

void BaseScreen::Touch_Enable(float) { dispatcher()->setEnabled(true); }

// Silences every listener of the engine, keyboard and tilt included, not just this screen's.
void BaseScreen::Touch_Disable() { dispatcher()->setEnabled(false); }

void BaseScreen::EnabledKeyBack(float) {
    if (keyListener) {
        keyListener->setEnabled(true);
        return;
    }
    // A new listener starts switched on, unlike the one in addKeyListener, because the delay has
    // already passed when it is created.
    keyListener = eng::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
        onKeyReleased(key, event);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keyListener, this);
}

// The newest lock wins even when it is shorter: a 2 s lock at time 0 followed by a 0.5 s lock at
// time 1 reopens touch at 1.5, not at 2.
void BaseScreen::Touch_Method(float t) {
    // Scheduling a pending selector again replaces it, so the newest lock decides.
    if (touchLock_ == TouchLock::Dispatcher) {
        Touch_Disable();
        unschedule(schedule_selector(BaseScreen::Touch_Enable));
        scheduleOnce(schedule_selector(BaseScreen::Touch_Enable), t);
    } else {
        DisableTouch();
        unschedule(schedule_selector(BaseScreen::EnableTouch));
        scheduleOnce(schedule_selector(BaseScreen::EnableTouch), t);
    }
}

void BaseScreen::Touch_End_MovingSprite(eng::Sprite* sprite, const eng::Vec2& home) {
    Touch_Method(kDragLock);
    if (!sprite) return;
    // The z change comes last in the sequence, so the item keeps the z order it was dragged with
    // until it has landed.
    sprite->runAction(eng::Sequence::create(
        eng::EaseBackOut::create(eng::MoveTo::create(kDragHomeTime, home)),
        LocalZOrderAction::create(1u), nullptr));
}

void BaseScreen::hideUI() {
    if (levelBtn) levelBtn->setVisible(false);
}

void BaseScreen::showUI() {
    if (levelBtn) levelBtn->setVisible(true);
}

// --- voices ------------------------------------------------------------------------------

void BaseScreen::playVocal(const std::string& file, int slot) {
    // Tested first because slot indexes vocalPlayed: -1 or 100 would fall outside the array.
    if (slot < 0 || slot >= kVoiceSlots) {
        eng::logPrint(eng::LogPriority::Warn, kTag, "playVocal: slot %d has no flag, played unguarded",
                      slot);
    } else if (slot != 0) {
        // Refused before stopEffect is reached, so a repeated request leaves the current voice
        // playing.
        if (vocalPlayed[slot]) return;
        vocalPlayed[slot] = true;
    }
    auto* audio = eng::SimpleAudioEngine::getInstance();
    audio->stopEffect(vocalId);
    vocalId = audio->playEffect(file.c_str(), false, 1.0f, 0.0f, 1.0f);
}

void BaseScreen::playRubSFX(const std::string& file) {
    // Requests made while the gate is closed are dropped, not queued: of calls at 0, 0.2, 0.4 and
    // 0.6 s, the first and the last are heard.
    if (rubGate) return;
    rubGate = true;
    // A layer timer is enough here: the gate belongs to this screen and goes with it.
    scheduleOnce(schedule_selector(BaseScreen::reSetIsRub), kRubGateTime);
    auto* audio = eng::SimpleAudioEngine::getInstance();
    audio->stopEffect(rubSoundId);
    rubSoundId = audio->playEffect(file.c_str(), false, 1.0f, 0.0f, 1.0f);
}

void BaseScreen::reSetIsRub(float) { rubGate = false; }

// --- touches -----------------------------------------------------------------------------

eng::Vec2 BaseScreen::readTouch(eng::Touch* touch) {
    if (!touch) return touchPoint;
    eng::Vec2 gl = eng::Director::getInstance()->convertToGL(touch->getLocationInView());
    // Undoes the layer's own position and scale, so the point can be compared with its children
    // even after applyTallScreenFit.
    touchPoint = convertToNodeSpace(gl);
    return touchPoint;
}

bool BaseScreen::isTouched(const eng::Node* item) const {
    return item && item->getBoundingBox().containsPoint(touchPoint);
}

// --- level button ------------------------------------------------------------------------

eng::Sprite* BaseScreen::addLevelButton(const eng::Vec2& position, int z) {
    if (levelBtn) levelBtn->removeFromParent();
    levelBtn = eng::Sprite::create(kLevelButtonFile);
    levelBtn->setPosition(position);
    addChild(levelBtn, z);
    return levelBtn;
}

eng::Sprite* BaseScreen::addLevelButton() {
    return addLevelButton(eng::Vec2(kLevelButtonX, 950.0f + 2.6f * I5_Height));
}

bool BaseScreen::tryLevelButton() { return tryLevelButton(LevelExit()); }

void BaseScreen::levelButtonAction() { levelButtonAction(LevelExit()); }

// True means the touch lay on the button, even if the way out had already been taken and nothing
// new was started.
bool BaseScreen::tryLevelButton(const LevelExit& exit) {
    if (!isTouched(levelBtn)) return false;
    levelButtonAction(exit);
    return true;
}

void BaseScreen::levelButtonAction(const LevelExit& exit) {
    // With the dispatcher off no second touch can arrive; the flag also covers a caller
    // that switched it on again in between, so the way out is taken once.
    if (leaving_) return;
    leaving_ = true;
    // Otherwise a pending Touch_Enable or EnableKeyBack could reopen input during the wait below.
    unscheduleAllCallbacks();
    auto* audio = eng::SimpleAudioEngine::getInstance();
    // Has to come before TapSound, or StopAll would cut the tap cue too.
    switch (exit.sounds) {
        case ExitSounds::StopAll: audio->stopAllEffects(); break;
        case ExitSounds::StopIds:
            for (unsigned int id : exit.stopIds) audio->stopEffect(id);
            break;
        case ExitSounds::Keep: break;
    }
    TapSound();
    if (levelBtn) TapEffect(levelBtn);
    if (exit.keyListenerOff) DisableKeyBack();
    Touch_Disable();
    // Copied because exit may be a temporary, as in the overload without arguments, and is gone
    // when the callback runs 0.3 s later.
    const bool banner = exit.bannerFirst;
    // The delayed exit is an action of this layer. Stopping the layer's actions during the wait
    // would cancel it, and leaving_ would then refuse another try.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(kLevelButtonDelay), eng::CallFunc::create([banner]() {
            if (banner) demoClass::Show_Banner();
            demoClass::ShowFullScreenAd();
            eng::Director::getInstance()->replaceScene(
                eng::TransitionFade::create(kLevelScreenFade, Level_screen::createScene()));
        }),
        nullptr));
}
