/*
 * Wipes from one scene to another by scaling a single picture. create initialises and autoreleases
 * the transition, startTransition runs a four-step sequence on the iris sprite, and onExit removes
 * that sprite. The sequence's callbacks capture a bare this, so they must not fire after the
 * transition is gone.
 */
#include "engine_ext/RoundFadeTransition.h"

#include <new>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/CallFunc.h"
#include "engine/core/actions/ScaleTo.h"
#include "engine/core/actions/Sequence.h"

namespace {
constexpr const char* kIrisPicture = "OrvTransitionRoundFade.png";
constexpr int kIrisZ = 2;
}  // namespace

RoundFadeTransition* RoundFadeTransition::create(float duration, eng::Scene* scene) {
    return create(duration, scene, eng::Color3B::BLACK);
}

RoundFadeTransition* RoundFadeTransition::create(float duration, eng::Scene* scene,
                                                 const eng::Color3B& color) {
    auto* t = new (std::nothrow) RoundFadeTransition();
    if (!t) return nullptr;
    if (!t->initWithDuration(duration, scene, color)) {
        // The object is not autoreleased yet, so a failed init has to delete it directly.
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool RoundFadeTransition::initWithDuration(float duration, eng::Scene* scene,
                                           const eng::Color3B& color) {
    // The qualified call reaches the base version; an unqualified one could land in the double
    // override below, which calls back into this function.
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    setInSceneOnTop(true);
    color_ = color;
    return true;
}

bool RoundFadeTransition::initWithDuration(double duration, eng::Scene* scene) {
    return initWithDuration(static_cast<float>(duration), scene, eng::Color3B::BLACK);
}

void RoundFadeTransition::startTransition() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* iris = eng::Sprite::create(kIrisPicture);
    iris->setPosition(win.width / 2, win.height / 2);
    iris->setScale(kOpenScale);
    // The incoming scene is on top, so it would cover the outgoing one if it stayed visible before
    // hideOutShowIn.
    in_->setVisible(false);
    addChild(iris, kIrisZ, kIrisTag);

    // With a duration of 1, the iris shrinks from 17 to 1 in 0.5 s, the scenes swap, and it grows
    // back to 17 in 0.5 s.
    const double half = duration_ / 2;
    iris->runAction(eng::Sequence::create(eng::ScaleTo::create(half, kClosedScale),
                                          eng::CallFunc::create([this] { hideOutShowIn(); }),
                                          eng::ScaleTo::create(half, kOpenScale),
                                          eng::CallFunc::create([this] { finish(); }), nullptr));
}

void RoundFadeTransition::onExit() {
    TransitionScene::onExit();
    // This reference keeps the sprite alive after its removal, so its actions can still be stopped
    // below.
    eng::RefPtr<eng::Node> iris(getChildByTag(kIrisTag));
    removeChildByTag(kIrisTag, false);
    // Ended early (the director went away): its steps call into this transition.
    if (iris && !isFinished()) iris->stopAllActions();
}
