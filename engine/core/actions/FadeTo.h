#pragma once

#include <cstdint>

#include "engine/core/Action.h"

namespace eng {

// Fades the target from its opacity at the start to the given opacity, ending exactly on it.
class FadeTo : public ActionInterval {
public:
    // Autoreleased.
    static FadeTo* create(double duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    // Null: the start is known only once running.
    FadeTo* reverse() const override;
    uint8_t getToOpacity() const { return to_; }

protected:
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

// Fades the target from its current opacity to 255.
class FadeIn : public FadeTo {
public:
    // Autoreleased.
    static FadeIn* create(double duration);
    FadeIn* clone() const override;
    // A FadeOut of the same duration.
    FadeTo* reverse() const override;
};

// Fades the target from its current opacity to 0.
class FadeOut : public FadeTo {
public:
    // Autoreleased.
    static FadeOut* create(double duration);
    FadeOut* clone() const override;
    // A FadeIn of the same duration.
    FadeTo* reverse() const override;
};

}  // namespace eng
