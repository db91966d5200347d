#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Action.h"

namespace eng {

// Moves the target by a delta. Any change of position made by someone else while it runs
// (the game, another action) is kept and carried along.
class MoveBy : public ActionInterval {
public:
    // Autoreleased.
    static MoveBy* create(double duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    // A MoveBy of the opposite delta.
    MoveBy* reverse() const override;
    const Vec2& getDelta() const { return delta_; }

private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Moves the target from where it is at the start to a position, ending exactly on it.
class MoveTo : public ActionInterval {
public:
    // Autoreleased.
    static MoveTo* create(double duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    // Null: the start is known only once running.
    MoveTo* reverse() const override;

private:
    Vec2 end_;
    Vec2 start_;
};

}  // namespace eng
