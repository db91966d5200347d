/*
 * Changes a sprite's picture as a timed step of a sequence. The action itself only lets its
 * duration pass: startWithTarget loads the texture and gives the sprite a second sequence, which
 * waits equally long and then shows the picture. That sequence belongs to the sprite, so stopping
 * this action alone doesn't stop the change.
 */
#include "toolkit/ImageChangeAction.h"

#include "engine/base/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/DelayTime.h"
#include "engine/core/actions/Sequence.h"
#include "engine/image/TextureCache.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"

namespace {
constexpr const char* kTag = "ImageChangeAction";
constexpr double kFrameDelay = 0.1;
}  // namespace

ImageChangeAction* ImageChangeAction::create(const std::string& file, float delay) {
    auto* action = new ImageChangeAction();
    action->init(file, delay);
    action->autorelease();
    return action;
}

ImageChangeAction* ImageChangeAction::create(const std::string& file) {
    auto* action = new ImageChangeAction();
    action->init(file);
    action->autorelease();
    return action;
}

bool ImageChangeAction::init(const std::string& file, float delay) {
    fileName_ = file;
    return initWithDuration(delay);
}

bool ImageChangeAction::init(const std::string& file) { return init(file, 0.0f); }

void ImageChangeAction::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<eng::Sprite*>(target);
    // The step still lasts its full duration after an error, so the steps behind it keep their
    // timing.
    if (!sprite) {
        eng::logWrite(eng::LogPriority::Error, kTag, "target is not a sprite: " + fileName_);
        return;
    }
    // An empty texture would blank the sprite; the old picture stays instead.
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(fileName_);
    if (!texture || texture->isEmpty()) {
        eng::logWrite(eng::LogPriority::Error, kTag, "cannot load picture: " + fileName_);
        return;
    }
    eng::Animation* animation = eng::Animation::create();
    animation->addSpriteFrameWithTexture(texture);
    // The frame appears when the animation starts; the 0.1 s only lengthens the sprite's own
    // sequence, so a delay of 0.5 s makes it run for 0.6 s.
    animation->setDelayPerUnit(kFrameDelay);
    // With true, the old picture would return when the animation ends.
    animation->setRestoreOriginalFrame(false);
    sprite->runAction(eng::Sequence::create(eng::DelayTime::create(getDuration()),
                                            eng::Animate::create(animation), nullptr));
}

void ImageChangeAction::update(float) {}

ImageChangeAction* ImageChangeAction::clone() const {
    return create(fileName_, float(getDuration()));
}
