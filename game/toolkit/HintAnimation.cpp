#include "toolkit/HintAnimation.h"

#include <new>

#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SpriteFactory.h"

namespace {

// Where the sprites wait between hints: far outside any window. The spots differ per
// member and per sprite; scenes may test a sprite's position against them.
const eng::Vec2 kInitPark(1000000, 1000000);
const eng::Vec2 kHidePark(10000, 100000);
const eng::Vec2 kPark(10000, 10000);

// Long enough to outlive any scene (the largest count a repeat takes, less one).
constexpr unsigned kTapForever = 4294967294u;
// What a negative count stands for: the scenes pass -1 for "until the hint is replaced
// or hidden", as the unsigned count of a repeat reads it.
constexpr unsigned kUntilHidden = 4294967295u;

unsigned repeatCount(int count) {
    return count < 0 ? kUntilHidden : unsigned(count);
}

eng::Sprite* parkedSprite(eng::Node* layer, eng::Sprite* sprite, float r) {
    sprite->setScale(r);
    sprite->setPosition(kInitPark);
    layer->addChild(sprite);
    return sprite;
}

}  // namespace

HintAnimation* HintAnimation::create() {
    auto* layer = new (std::nothrow) HintAnimation();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

HintAnimation::~HintAnimation() = default;

bool HintAnimation::init() {
    if (!eng::Layer::init()) return false;
    const float r = ScreenRatio::R();

    hand = parkedSprite(this, eng::Sprite::create("Common_Indication_Hand.png"), r);
    hand->setOpacity(0);

    roundMarker = parkedSprite(this, eng::Sprite::create("Common_Indication_Round.png"), r);
    roundMarker->setOpacity(0);

    tapHand = eng::Sprite::createWithTexture(hand->getTexture());
    tapHand->setAnchorPoint(eng::Vec2(0, 1));
    parkedSprite(this, tapHand, r);
    tapHand->setVisible(false);

    arrow = createSprite(this, "Common_ArrowIndication.png", kPark, 20);
    return true;
}

void HintAnimation::ShowTapHintHand(const eng::Vec2& position, float rotation, float delay) {
    const float r = ScreenRatio::R();
    tapHand->stopAllActions();
    tapHand->setVisible(false);
    tapHand->setAnchorPoint(eng::Vec2(0, 1));
    tapHand->setRotation(rotation);
    tapHand->setPosition(position);

    eng::Sequence* tap =
        eng::Sequence::create(eng::ScaleTo::create(0.3, 0.8f * r), eng::DelayTime::create(0.1),
                              eng::ScaleTo::create(0.3, r), eng::DelayTime::create(0.3), nullptr);
    tapHand->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::Show::create(),
                                             eng::Repeat::create(tap, kTapForever), nullptr));
}

void HintAnimation::HideHint() {
    hand->stopAllActions();
    hand->setPosition(kHidePark);
    hand->setOpacity(0);

    roundMarker->stopAllActions();
    roundMarker->setPosition(kHidePark);
    roundMarker->setOpacity(0);

    arrow->stopAllActions();
    arrow->setPosition(kPark);
    arrow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));

    // Its visibility is left as it is: the next ShowTapHintHand hides it until its delay.
    tapHand->stopAllActions();
    tapHand->setPosition(kPark);
}

void HintAnimation::RoundHint(const eng::Vec2& position, float delay) {
    const float r = ScreenRatio::R();
    roundMarker->setScale(r);
    roundMarker->stopAllActions();
    roundMarker->setLocalZOrder(100000);
    // The marker keeps its old opacity until the delay has passed, while the pulse below
    // already runs.
    roundMarker->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                                 eng::FadeTo::create(0.01, 255),
                                                 eng::ScaleTo::create(0, 0.8f * r), nullptr));
    roundMarker->setRotation(0);
    roundMarker->setVisible(true);
    roundMarker->setPosition(position);
    roundMarker->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(0.5, 0.3f * r), eng::DelayTime::create(0.01),
        eng::ScaleTo::create(0.5, 0.8f * r), eng::DelayTime::create(0.01), nullptr)));
}

void HintAnimation::HideRoundHint() {
    roundMarker->stopAllActions();
    roundMarker->setPosition(kHidePark);
    roundMarker->setOpacity(0);
}

void HintAnimation::BlinkHint(const eng::Vec2& position, float delay, int times) {
    hand->setScale(0);
    hand->stopAllActions();
    hand->setRotation(0);
    hand->setVisible(true);
    hand->setPosition(position);

    eng::Sequence* blink =
        eng::Sequence::create(eng::FadeIn::create(0.3), eng::DelayTime::create(0.5),
                              eng::FadeOut::create(0.2), eng::DelayTime::create(0.2), nullptr);
    hand->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::ScaleTo::create(0, ScreenRatio::RX(), ScreenRatio::RY()),
        eng::Repeat::create(blink, repeatCount(times)), nullptr));
}

void HintAnimation::BlinkHint(const eng::Vec2& position) {
    roundMarker->stopAllActions();
    roundMarker->setRotation(0);
    roundMarker->setVisible(true);
    roundMarker->setPosition(position);
    roundMarker->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeIn::create(0.5), eng::DelayTime::create(0.5),
                              eng::FadeOut::create(0.3), eng::DelayTime::create(0.2), nullptr)));
}

void HintAnimation::OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2,
                                        int repeat, float duration) {
    const float o = 50.0f * ScreenRatio::RX();
    const eng::Vec2 from(x1 + o, y1);
    const eng::Vec2 to(x2 + o, y2);
    hand->stopAllActions();
    hand->setRotation(0);
    hand->setPosition(from);

    eng::Sequence* drag = eng::Sequence::create(
        eng::MoveTo::create(duration, to), eng::Hide::create(), eng::Place::create(from),
        eng::DelayTime::create(0.2), eng::Show::create(), nullptr);
    // Shown together with the fade-in: a hand left hidden by an interrupted drag would
    // otherwise never be seen again.
    hand->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay), eng::Show::create(), eng::FadeTo::create(0, 255),
        eng::Repeat::create(drag, repeatCount(repeat)),
        eng::Place::create(kPark), nullptr));
}

void HintAnimation::TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2,
                                        int repeat, float duration) {
    const eng::Vec2 from(x1, y1);
    const eng::Vec2 to(x2, y2);
    hand->stopAllActions();
    hand->setRotation(0);
    hand->setVisible(true);
    hand->setPosition(from);

    eng::Sequence* there = eng::Sequence::create(eng::MoveTo::create(duration, to),
                                                 eng::MoveTo::create(duration, from), nullptr);
    // Legs that take no time look the same once or endlessly; endless would run every
    // cycle within one frame.
    unsigned times = repeatCount(repeat);
    if (duration <= 0 && times > 1) times = 1;
    hand->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                          eng::FadeTo::create(0, 255),
                                          eng::Repeat::create(there, times), nullptr));
}
