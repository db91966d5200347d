/*
 * Gives the milkshake scenes their common settings, top items, button effects and ways of moving
 * sprites between parents. MilkshakeScene's members mostly pass its own sprites to free functions
 * in the milkshake namespace, which work on any node, so a scene on another skeleton gets the same
 * look. Animations are built as actions and left running on the sprites. The two navigation
 * sprites are remembered so that hideUI and showUI can reach them.
 */
#include "levels/milkshake/MilkshakeScene.h"

#include <algorithm>

#include "app/GameState.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "toolkit/LocalZOrderAction.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

namespace {

constexpr double kPulseFade = 0.2;
constexpr double kPulseHalf = 0.3;
// The largest 32-bit count stands in for "for ever" inside a sequence: at 0.6 s a round it lasts
// more than 80 years.
constexpr unsigned kEndless = 4294967295u;
// Slightly longer than the 0.45 s move home, so a tool can't be grabbed again in flight.
constexpr float kDragLock = 0.5f;
constexpr double kDragHome = 0.45;
constexpr int kTopRowZ = 100;

// Uses the position as given, without the screen ratio that createSprite applies.
eng::Sprite* plainSprite(eng::Node* parent, const char* file, const eng::Vec2& at, int z) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

// Static, so a constructor can call it for its base's argument before the object exists. Fields
// not set here keep the defaults of Values.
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
    // A scene that never added the navigation sprites has null here.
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

eng::Sprite* MilkshakeScene::addBowlViewBackground() {
    return milkshake::addBowlView(this, &navNext, &navPrev);
}

void MilkshakeScene::playLockedOpening(const char* file, double lock) {
    Touch_Method(static_cast<float>(lock));
    eng::SimpleAudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// Overwrites both pointers. Used after addBowlViewBackground it would leave the first pair on the
// layer, out of reach of hideUI and showUI, so a scene needs one or the other.
void MilkshakeScene::addNavigationSprites(const eng::Vec2& next, const eng::Vec2& previous, int z) {
    navNext = plainSprite(this, "inner_next.png", next, z);
    navPrev = plainSprite(this, "inner_prev.png", previous, z);
}

void MilkshakeScene::addHiddenMenu(const eng::Vec2& at, int z) {
    addHidden("menu.png", at, 0, z);
}

void MilkshakeScene::addHiddenBackArrow(const eng::Vec2& at, int z) {
    addHidden("next.png", at, 180, z);
}

void MilkshakeScene::addHidden(const char* file, const eng::Vec2& at, float rotation, int z) {
    milkshake::addHidden(this, file, at, rotation, z);
}

void MilkshakeScene::pulseNextButton(double delay) {
    milkshake::pulse(nextBtn, delay);
}

void MilkshakeScene::Touch_End_MovingSprite(eng::Sprite* sprite, const eng::Vec2& home) {
    Touch_Method(kDragLock);
    if (!sprite) return;
    // The z order drops last, so the tool passes over the other sprites on its way home.
    sprite->runAction(eng::Sequence::create(
        eng::EaseBackOut::create(eng::MoveTo::create(kDragHome, home)),
        milkshake::playStep("put tap.mp3"), LocalZOrderAction::create(1u), nullptr));
}

namespace milkshake {

eng::Sprite* addBowlView(eng::Node* layer, eng::Sprite** navNext, eng::Sprite** navPrev) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* bg = createSprite(layer, "Bowl_view_Bg.png", win.width / 2, win.height / 2);
    // With I5_Height at 0 this is 10950, far above the picture.
    const float raised = 950.0f + 2.6f * I5_Height + 10000.0f;
    *navNext = plainSprite(layer, "inner_next.png", eng::Vec2(715, raised), kTopRowZ);
    *navPrev = plainSprite(layer, "inner_prev.png", eng::Vec2(169, raised), kTopRowZ);
    return bg;
}

void addHidden(eng::Node* parent, const char* file, const eng::Vec2& at, float rotation, int z) {
    eng::Sprite* sprite = plainSprite(parent, file, at, z);
    sprite->setRotation(rotation);
    sprite->setScale(0);
    sprite->setVisible(false);
}

eng::Sprite* addTiltHint(eng::Node* parent, const eng::Vec2& at, int z) {
    eng::Sprite* hint = createSprite(parent, "Common_RotateIndication.png", at, z);
    hint->setOpacity(0);
    // The turns add up to 0, so the hint doesn't creep round. It rocks while transparent too, and
    // showing it takes no more than a change of opacity.
    hint->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::RotateBy::create(0.1, -20), eng::RotateBy::create(0.1, 20),
        eng::RotateBy::create(0.1, -10), eng::RotateBy::create(0.1, 10), nullptr)));
    return hint;
}

void pulse(eng::Sprite* button, double delay) {
    if (!button) return;
    // Without this a second call would leave two pulses working on the same scale.
    button->stopAllActions();
    button->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay), eng::FadeTo::create(kPulseFade, 255),
        eng::Repeat::create(eng::Sequence::create(eng::ScaleTo::create(kPulseHalf, 0.95f),
                                                  eng::ScaleTo::create(kPulseHalf, 1.0f), nullptr),
                            kEndless),
        nullptr));
}

void wobble(eng::Node* picture) {
    // The draw divided by 2^32 lies in [0, 1): a draw of 2^31 gives a wait of 1.5 s. Pictures draw
    // separately, so neighbours seldom rock in step.
    const double wait = 1.0 + eng::arc4random() / 4294967296.0;
    picture->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(wait), eng::RotateBy::create(0.2, 5),
        eng::RotateBy::create(0.4, -10), eng::RotateBy::create(0.2, 5), nullptr)));
}

eng::Sprite* choiceButton(eng::Node* parent, const eng::Vec2& at, bool ratioScaled,
                          const char* picture, eng::Sprite** shown) {
    eng::Sprite* button = nullptr;
    if (ratioScaled) {
        button = createSprite(parent, "Common_KniefButton.png", at);
    } else {
        button = eng::Sprite::create("Common_KniefButton.png");
        button->setPosition(at);
        parent->addChild(button);
    }
    const eng::Size size = button->getContentSize();
    *shown = createSprite(button, picture, size.width / 2, size.height / 2);
    // The picture rocks, not the button, whose outline stays still.
    wobble(*shown);
    return button;
}

// The final turn is absolute, because a wobble may have been cut off at an angle: from 3° the nod
// goes to 8°, -2° and 3°, and RotateTo then brings it to 0.
eng::FiniteTimeAction* chosenNod(const std::function<void()>& then) {
    return eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(0.1, 1.1f), eng::RotateBy::create(0.1, 5), nullptr),
        eng::RotateBy::create(0.2, -10), eng::RotateBy::create(0.1, 5),
        eng::Spawn::create(eng::ScaleTo::create(0.1, 1.0f), eng::RotateTo::create(0.1, 0), nullptr),
        eng::CallFunc::create(then), nullptr);
}

// The position numbers are left as they are and now count in the new parent's space, so the node
// may jump on the screen; reparentInPlace avoids that.
void reparent(eng::Node* node, eng::Node* parent, int z) {
    if (!node || !parent) return;
    if (node->getParent() == parent) {
        node->setLocalZOrder(z);
        return;
    }
    // Holds the node while it has no parent, when removal could otherwise release the last
    // reference.
    node->retain();
    if (node->getParent()) node->removeFromParentAndCleanup(false);
    parent->addChild(node, z);
    node->release();
}

eng::Vec2 positionIn(const eng::Node* node, const eng::Node* space) {
    const eng::Node* parent = node->getParent();
    // A node without a parent is taken to be in world coordinates already.
    const eng::Vec2 world =
        parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return space->convertToNodeSpace(world);
}

void reparentInPlace(eng::Node* node, eng::Node* parent, int z) {
    if (!node || !parent) return;
    // Has to come before reparent, because positionIn works from the current parent. Position
    // alone is converted: a parent with another scale or rotation still changes how the node
    // looks.
    const eng::Vec2 at = positionIn(node, parent);
    reparent(node, parent, z);
    node->setPosition(at);
}

void addOpacity(eng::Node* node, int delta) {
    if (!node) return;
    // Clamped as an int before narrowing: 250 + 10 gives 255, where a plain byte would wrap round
    // to 4.
    node->setOpacity(static_cast<uint8_t>(std::clamp(int(node->getOpacity()) + delta, 0, 255)));
}

eng::FiniteTimeAction* playStep(const char* file) {
    // Captures the pointer and not the text, so the name must outlive the action; a string literal
    // does.
    return eng::CallFunc::create([file]() { playSFX(file); });
}

}  // namespace milkshake
