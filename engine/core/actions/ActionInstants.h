#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Action.h"

namespace eng {

// Makes the target visible.
class Show : public ActionInstant {
public:
    // Autoreleased.
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
    // A Hide.
    ActionInstant* reverse() const override;
};

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    // Autoreleased.
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
    // A Show.
    ActionInstant* reverse() const override;
};

// Flips the target's visibility.
class ToggleVisibility : public ActionInstant {
public:
    // Autoreleased.
    static ToggleVisibility* create();
    void update(float t) override;
    ToggleVisibility* clone() const override;
    // A copy: toggling is its own opposite.
    ToggleVisibility* reverse() const override;
};

// Sets the target's position.
class Place : public ActionInstant {
public:
    // Autoreleased.
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;
    // A copy (the earlier position is unknown before the action runs).
    Place* reverse() const override;
    const Vec2& getPlacePosition() const { return position_; }

private:
    Vec2 position_;
};

// Removes the target from its parent, by default with clean-up, which also discards the
// action that is running this one.
class RemoveSelf : public ActionInstant {
public:
    // Autoreleased.
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override;
    // A copy.
    RemoveSelf* reverse() const override;

private:
    bool cleanup_ = true;
};

}  // namespace eng
