#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger from its press to its release. Locations are in GL (design) points, origin
// bottom-left; the "InView" ones are in view pixels, origin top-left. Owned by the
// dispatcher; a handler may retain it past the call.
class Touch : public Ref {
public:
    // A touch pressed at the given points; previous and start locations equal it. Autoreleased.
    static Touch* create(int id, const Vec2& glPoint, const Vec2& viewPoint);

    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // Current minus previous location, in GL points.
    Vec2 getDelta() const { return location_ - previous_; }
    Vec2 getLocationInView() const { return locationInView_; }
    Vec2 getPreviousLocationInView() const { return previousInView_; }
    Vec2 getStartLocationInView() const { return startInView_; }

    // Moves the touch: the current location becomes the previous one. Dispatcher only.
    void moveTo(const Vec2& glPoint, const Vec2& viewPoint);

private:
    friend class EventDispatcher;
    Touch(int id, const Vec2& glPoint, const Vec2& viewPoint);

    int id_;
    Vec2 location_, previous_, start_;
    Vec2 locationInView_, previousInView_, startInView_;
};

}  // namespace eng
