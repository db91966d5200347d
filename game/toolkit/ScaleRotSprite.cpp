#include "toolkit/ScaleRotSprite.h"

#include <cmath>
#include <new>

#include "app/GameState.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/core/input/EventDispatcher.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

bool isStikerInUse = false;
bool isStikerTap = false;

namespace {

constexpr const char* kTag = "ScaleRotSprite";
// Tag of the sticker while dragged and of the handle while held; 1 once let go.
constexpr int kHeld = 10;
constexpr int kReleased = 1;
// The handle's angle to the picture's upright, added to the turn towards the finger.
constexpr float kHandleTurn = 230.0f;
// One scale step per 5 units of distance between finger and handle.
constexpr float kScaleStep = 0.01f;
constexpr int kUnitsPerStep = 5;
// Before every scene-graph listener, so that a lost gesture ends before any sticker is
// offered the next touch.
constexpr int kLostLiftPriority = -1;
// Farther than any window: a finger beyond it is treated as this far.
constexpr float kMaxStepDistance = 1.0e5f;

// The lowest y a dragged sticker may reach: lower with the tall-screen fit.
float dragFloor() {
    return isIphone5 ? 70.0f : 200.0f;
}

}  // namespace

ScaleRotSprite* ScaleRotSprite::create() {
    auto* layer = new (std::nothrow) ScaleRotSprite();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

ScaleRotSprite::~ScaleRotSprite() = default;

bool ScaleRotSprite::init() {
    if (!eng::Layer::init()) return false;
    minScale = 0.5f;
    maxScale = 1.5f;

    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchesBegan(t, e); };
    listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchesMoved(t, e); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchesEnded(t, e); };
    // A cancelled touch must not leave the flags set for every other sticker.
    listener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchesEnded(t, e); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
    return true;
}

void ScaleRotSprite::createScaleRotSprite(const std::string& file, const eng::Vec2& position) {
    if (sticker) {
        eng::logWrite(eng::LogPriority::Error, kTag, "sticker already built; ignored: " + file);
        return;
    }
    sticker = createSprite(this, file, position);
    const eng::Size body = sticker->getContentSize();
    frame = createSprite(sticker, "stiker_frame.png", eng::Vec2(body.width / 2, body.height / 2));
    const eng::Size box = frame->getContentSize();
    closeButton = createSprite(frame, "setting_close.png", eng::Vec2(0, box.height));
    handle = createSprite(frame, "setting_update.png", eng::Vec2(box.width, 0));
    handle->setRotation(45);
    fadeControls();
}

void ScaleRotSprite::StikerTouchDisable() {
    touchDisabled = true;
}

void ScaleRotSprite::visitStiker() {
    if (!sticker) return;
    frame->setVisible(false);
    closeButton->setVisible(false);
    handle->setVisible(false);
    sticker->visit();
    frame->setVisible(true);
    closeButton->setVisible(true);
    handle->setVisible(true);
}

bool ScaleRotSprite::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouchPoint(touch);
    if (isStikerInUse || touchDisabled || !sticker) return true;

    const eng::Vec2 world = convertToWorldSpace(touchPoint);
    const eng::Vec2 inFrame = frame->convertToNodeSpace(world);
    if (closeButton->getOpacity() == 255 && closeButton->getBoundingBox().containsPoint(inFrame)) {
        TapSound();
        setPosition(100000, 100000);
        // The dispatcher keeps this widget alive until the handler returns; nothing of it
        // is used after the removal.
        removeFromParent();
        return true;
    }

    if (handle->getOpacity() == 255 && handle->getBoundingBox().containsPoint(inFrame)) {
        TapButtonSound();
        isStikerInUse = true;
        gestureTouch = touch->getID();
        handle->setTag(kHeld);
        closeButton->stopAllActions();
        frame->stopAllActions();
    } else {
        bool onBody = sticker->getBoundingBox().containsPoint(touchPoint);
        if (!onBody && frame->getOpacity() == 255)
            onBody = frame->getBoundingBox().containsPoint(sticker->convertToNodeSpace(world));
        if (!onBody) return true;
        TapButtonSound();
        isStikerInUse = true;
        gestureTouch = touch->getID();
        dragOffset = sticker->getPosition() - touchPoint;
        sticker->setTag(kHeld);
        frame->stopAllActions();
        closeButton->stopAllActions();
    }
    showControls();
    return true;
}

void ScaleRotSprite::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouchPoint(touch);
    if (!sticker || touchDisabled || touch->getID() != gestureTouch) return;

    if (sticker->getTag() == kHeld) {
        isStikerTap = true;
        eng::Vec2 to = dragOffset + touchPoint;
        if (to.y < dragFloor()) to.y = dragFloor();
        sticker->setPosition(to);
    }
    if (handle->getTag() == kHeld) {
        isStikerTap = true;
        handle->setColor(eng::Color3B(100, 100, 100));
        sticker->setRotation(rotateNodeToPoint(sticker->getPosition(), touchPoint) + kHandleTurn);
        scaleTowards(touchPoint);
    }
}

void ScaleRotSprite::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouchPoint(touch);
    // Another finger's lift leaves the gesture of the finger that holds this sticker.
    if (holdsGesture() && touch->getID() != gestureTouch) return;
    endGesture();
}

void ScaleRotSprite::endGesture() {
    isStikerInUse = false;
    isStikerTap = false;
    gestureTouch = kNoTouch;
    if (!sticker) return;

    if (sticker->getTag() == kHeld) {
        playSFX("put tap.mp3");
        sticker->setTag(kReleased);
        fadeControls();
    }
    if (handle->getTag() == kHeld) {
        playSFX("put tap.mp3");
        handle->setColor(eng::Color3B(255, 255, 255));
        handle->setTag(kReleased);
        fadeControls();
    }
}

void ScaleRotSprite::onEnter() {
    eng::Layer::onEnter();
    // A gesture still held when a new touch begins lost its lift (the dispatcher was off
    // when the finger rose): it ends first, as a lift would, so that the sticker never
    // follows a touch that began elsewhere and every sticker may take the new touch.
    lostLiftGuard = eng::EventListenerTouchOneByOne::create();
    lostLiftGuard->onTouchBegan = [this](eng::Touch*, eng::Event*) {
        if (holdsGesture()) endGesture();
        return false;
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        lostLiftGuard, kLostLiftPriority);
}

void ScaleRotSprite::onExit() {
    if (lostLiftGuard) {
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(lostLiftGuard);
        lostLiftGuard = nullptr;
    }
    if (holdsGesture()) {
        // Its touch end will never come: the other stickers must not stay locked out.
        isStikerInUse = false;
        isStikerTap = false;
        gestureTouch = kNoTouch;
        sticker->setTag(kReleased);
        handle->setTag(kReleased);
        handle->setColor(eng::Color3B(255, 255, 255));
    }
    eng::Layer::onExit();
}

void ScaleRotSprite::readTouchPoint(eng::Touch* touch) {
    const eng::Vec2 gl = eng::Director::getInstance()->convertToGL(touch->getLocationInView());
    touchPoint = convertToNodeSpace(gl);
}

bool ScaleRotSprite::holdsGesture() const {
    return sticker && (sticker->getTag() == kHeld || handle->getTag() == kHeld);
}

void ScaleRotSprite::fadeControls() {
    for (eng::Sprite* control : {frame, closeButton, handle}) {
        control->runAction(eng::Sequence::create(eng::DelayTime::create(1.5),
                                                 eng::FadeTo::create(0.1, 0), nullptr));
    }
}

void ScaleRotSprite::showControls() {
    frame->setOpacity(255);
    closeButton->setOpacity(255);
    handle->stopAllActions();
    handle->setOpacity(255);
}

// The sticker grows while the finger is farther from its centre than the handle's corner
// and shrinks while it is nearer, one step per started 5 units of the difference. Centre,
// corner and finger are all in this layer's space (the sticker's parent), so a scaled
// screen layer (the tall-screen fit) measures both distances alike.
void ScaleRotSprite::scaleTowards(const eng::Vec2& point) {
    const eng::Vec2 centre = sticker->getPosition();
    const eng::Vec2 corner =
        sticker->getNodeToParentTransform().apply(eng::Vec2(frame->getContentSize().width, 0));
    const float a = centre.distance(corner);
    const float b = centre.distance(point);
    float gap = std::fabs(b - a);
    if (std::isnan(gap)) return;
    if (gap > kMaxStepDistance) gap = kMaxStepDistance;
    const int n = static_cast<int>(gap);
    const int steps = (n + kUnitsPerStep - 1) / kUnitsPerStep;

    float scale = sticker->getScaleX();
    const float step = b > a ? kScaleStep : -kScaleStep;
    for (int i = 0; i < steps; ++i) scale += step;
    sticker->setScale(scale);
    if (sticker->getScale() < minScale) sticker->setScale(minScale);
    if (sticker->getScale() > maxScale) sticker->setScale(maxScale);
}

ScaleRotSprite* createScaleRotateSprite(eng::Node* parent, const std::string& file,
                                        const eng::Vec2& position, int zOrder, int tag) {
    if (!parent) {
        eng::logWrite(eng::LogPriority::Error, kTag, "no parent for sticker " + file);
        return nullptr;
    }
    ScaleRotSprite* widget = ScaleRotSprite::create();
    if (!widget) return nullptr;
    parent->addChild(widget, zOrder, tag);
    widget->createScaleRotSprite(file, position);
    return widget;
}
