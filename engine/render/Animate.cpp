/*
 * Turns the progress of an interval action into a frame number and shows that frame on the target
 * sprite. startWithTarget() notes the sprite's picture and forgets the last frame, update()
 * switches the picture when the frame number changes, and stop() puts the noted picture back if
 * the animation wants it. Frames and loop count are read from the retained Animation at each
 * update.
 */
#include "engine/render/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Sprite.h"
#include "engine/image/Texture2D.h"

namespace eng {

Animate::~Animate() = default;

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* action = new Animate();
    action->initWithAnimation(animation);
    action->autorelease();
    return action;
}

bool Animate::initWithAnimation(Animation* animation) {
    animation_ = animation;
    // The duration is worked out once, here; changing the animation's delay or loops afterwards
    // does not alter it.
    return initWithDuration(animation->getDuration() * animation->getLoops());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    currentFrame_ = -1;
    originalTexture_.reset();
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        originalTexture_ = sprite->getTexture();
        originalRect_ = sprite->getTextureRect();
    }
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const int count = int(frames.size());
    const unsigned loops = animation_->getLoops();
    int index = count - 1;
    if (t < 1) {
        // With 4 frames, 2 loops and t = 0.625, total is 1.25, loop is 1 and the index is
        // floor(0.25 × 4) = 1.
        const double total = std::max(0.0, double(t)) * loops;
        const double loop = std::min(std::floor(total), double(loops - 1));
        // A small allowance so that frame steps summing to a frame boundary reach it.
        index = std::min(count - 1, int(std::floor((total - loop) * count + 1e-6)));
    }
    if (index == currentFrame_) return;
    currentFrame_ = index;
    sprite->setTexture(frames[size_t(index)].texture.get());
    sprite->setTextureRect(frames[size_t(index)].rect);
}

void Animate::stop() {
    if (animation_->getRestoreOriginalFrame() && originalTexture_) {
        if (auto* sprite = dynamic_cast<Sprite*>(getTarget())) {
            sprite->setTexture(originalTexture_.get());
            sprite->setTextureRect(originalRect_);
        }
    }
    // Letting go of the picture here means a second stop() restores nothing.
    originalTexture_.reset();
    ActionInterval::stop();
}

// The copy gets its own Animation, so later changes to one do not reach the other.
Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
    const Animation* source = animation_.get();
    Animation* reversed = Animation::create();
    for (auto it = source->getFrames().rbegin(); it != source->getFrames().rend(); ++it)
        reversed->addSpriteFrameWithTexture(it->texture.get(), it->rect);
    reversed->setDelayPerUnit(source->getDelayPerUnit());
    reversed->setLoops(source->getLoops());
    reversed->setRestoreOriginalFrame(source->getRestoreOriginalFrame());
    return create(reversed);
}

}  // namespace eng
