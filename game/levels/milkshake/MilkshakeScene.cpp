#include "levels/milkshake/MilkshakeScene.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "toolkit/LocalZOrderAction.h"
#include "toolkit/SoundCues.h"

namespace {

constexpr double kPulseFade = 0.2;
constexpr double kPulseHalf = 0.3;
constexpr unsigned kEndless = 4294967295u;
constexpr float kDragLock = 0.5f;
constexpr double kDragHome = 0.45;

}  // namespace

PartScene::Values MilkshakeScene::milkshakeRow(const char* className, double fadeToNext,
                                               int levelButtonZ) {
    Values v;
    v.className = className;
    v.levelButtonZ = levelButtonZ;
    v.fadeToNext = fadeToNext;
    v.navigateLock = 0;
    v.lock = TouchLock::Dispatcher;
    v.overlays = false;
    v.keyBack = KeyBack::EnabledKeyBack;
    v.nextButtonInset = 60;
    v.nextButtonPulse = false;
    v.nextTapStopsAll = false;
    return v;
}

void MilkshakeScene::hideUI() {
    PartScene::hideUI();
    if (navNext) navNext->setVisible(false);
    if (navPrev) navPrev->setVisible(false);
}

void MilkshakeScene::showUI() {
    PartScene::showUI();
    if (navNext) navNext->setVisible(true);
    if (navPrev) navPrev->setVisible(true);
}

bool MilkshakeScene::tryLevelExit() {
    LevelExit exit;
    exit.sounds = ExitSounds::Keep;
    exit.keyListenerOff = false;
    return tryLevelButton(exit);
}

void MilkshakeScene::addNavigationSprites(const eng::Vec2& next, const eng::Vec2& previous, int z) {
    navNext = eng::Sprite::create("inner_next.png");
    navNext->setPosition(next);
    addChild(navNext, z);
    navPrev = eng::Sprite::create("inner_prev.png");
    navPrev->setPosition(previous);
    addChild(navPrev, z);
}

void MilkshakeScene::addHiddenMenu(const eng::Vec2& at, int z) {
    eng::Sprite* menu = eng::Sprite::create("menu.png");
    menu->setPosition(at);
    menu->setScale(0);
    menu->setVisible(false);
    addChild(menu, z);
}

void MilkshakeScene::addHiddenBackArrow(const eng::Vec2& at, int z) {
    eng::Sprite* back = eng::Sprite::create("next.png");
    back->setPosition(at);
    back->setRotation(180);
    back->setScale(0);
    back->setVisible(false);
    addChild(back, z);
}

void MilkshakeScene::pulseNextButton(double delay) {
    if (!nextBtn) return;
    nextBtn->stopAllActions();
    nextBtn->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay), eng::FadeTo::create(kPulseFade, 255),
        eng::Repeat::create(eng::Sequence::create(eng::ScaleTo::create(kPulseHalf, 0.95f),
                                                  eng::ScaleTo::create(kPulseHalf, 1.0f), nullptr),
                            kEndless),
        nullptr));
}

void MilkshakeScene::Touch_End_MovingSprite(eng::Sprite* sprite, const eng::Vec2& home) {
    Touch_Method(kDragLock);
    if (!sprite) return;
    sprite->runAction(eng::Sequence::create(
        eng::EaseBackOut::create(eng::MoveTo::create(kDragHome, home)),
        milkshake::playStep("put tap.mp3"), LocalZOrderAction::create(1u), nullptr));
}

namespace milkshake {

void reparent(eng::Node* node, eng::Node* parent, int z) {
    if (!node || !parent) return;
    if (node->getParent() == parent) {
        node->setLocalZOrder(z);
        return;
    }
    node->retain();
    if (node->getParent()) node->removeFromParentAndCleanup(false);
    parent->addChild(node, z);
    node->release();
}

eng::Vec2 positionIn(const eng::Node* node, const eng::Node* space) {
    const eng::Node* parent = node->getParent();
    const eng::Vec2 world =
        parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return space->convertToNodeSpace(world);
}

void reparentInPlace(eng::Node* node, eng::Node* parent, int z) {
    if (!node || !parent) return;
    const eng::Vec2 at = positionIn(node, parent);
    reparent(node, parent, z);
    node->setPosition(at);
}

void addOpacity(eng::Node* node, int delta) {
    if (!node) return;
    node->setOpacity(static_cast<uint8_t>(std::clamp(int(node->getOpacity()) + delta, 0, 255)));
}

eng::FiniteTimeAction* playStep(const char* file) {
    return eng::CallFunc::create([file]() { playSFX(file); });
}

}  // namespace milkshake
