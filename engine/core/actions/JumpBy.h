#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Action.h"

namespace eng {

// Moves the target by a delta in `jumps` parabolic hops of the given height; height 0 is a
// straight glide. Position changes made by others while it runs are kept, as with MoveBy.
class JumpBy : public ActionInterval {
public:
    // Autoreleased; a negative jump count counts as 0 (a glide).
    static JumpBy* create(double duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    // A JumpBy of the opposite delta, same height and count.
    JumpBy* reverse() const override;

private:
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 0;
    Vec2 start_;
    Vec2 previous_;
};

// Jumps the target from where it is at the start to a position, ending exactly on it.
class JumpTo : public ActionInterval {
public:
    // Autoreleased; a negative jump count counts as 0 (a glide).
    static JumpTo* create(double duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;
    // Null: the start is known only once running.
    JumpTo* reverse() const override;

private:
    Vec2 end_;
    float height_ = 0;
    int jumps_ = 0;
    Vec2 start_;
};

}  // namespace eng
