#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Action.h"

namespace eng {

// A cubic Bézier path: relative to the start for BezierBy, absolute for BezierTo.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Moves the target along a cubic Bézier path whose points are offsets from the start.
// Position changes made by others while it runs are kept, as with MoveBy.
class BezierBy : public ActionInterval {
public:
    // Autoreleased.
    static BezierBy* create(double duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;
    // The same path travelled backwards from its end.
    BezierBy* reverse() const override;
    const BezierConfig& getConfig() const { return config_; }

private:
    BezierConfig config_;
    Vec2 start_;
    Vec2 previous_;
};

// Moves the target from where it is at the start along a cubic Bézier path through two
// absolute control points, ending exactly on the end position.
class BezierTo : public ActionInterval {
public:
    // Autoreleased.
    static BezierTo* create(double duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierTo* clone() const override;
    // Null: the start is known only once running.
    BezierTo* reverse() const override;
    const BezierConfig& getConfig() const { return config_; }

private:
    BezierConfig config_;
    Vec2 start_;
};

}  // namespace eng
