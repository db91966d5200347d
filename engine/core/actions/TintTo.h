#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/core/Action.h"

namespace eng {

// Tints the target from its colour at the start to the given colour, ending exactly on it.
class TintTo : public ActionInterval {
public:
    // Autoreleased.
    static TintTo* create(double duration, const Color3B& color);
    static TintTo* create(double duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    // Null: the start is known only once running.
    TintTo* reverse() const override;

private:
    Color3B to_;
    Color3B from_;
};

}  // namespace eng
