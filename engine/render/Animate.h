#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Action.h"
#include "engine/render/Animation.h"

namespace eng {

class Texture2D;

// Plays an animation on a sprite: frame i shows from i × delay of each loop; the last
// frame shows at the end. Lasts frames × delay × loops. On a target that is not a
// sprite it only takes its time.
class Animate : public ActionInterval {
public:
    // Autoreleased; retains the animation. Null for a null animation.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }
    // The frame shown last (-1 before the first update).
    int getCurrentFrameIndex() const { return currentFrame_; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Restores the sprite's original picture when the animation asks for it.
    void stop() override;
    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;

    ~Animate() override;

private:
    Animate() = default;
    bool initWithAnimation(Animation* animation);

    RefPtr<Animation> animation_;
    RefPtr<Texture2D> originalTexture_;
    Rect originalRect_;
    int currentFrame_ = -1;
};

}  // namespace eng
