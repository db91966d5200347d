#pragma once

#include "engine/core/Action.h"

// A zero-length sequence step that sets its target's tag when it starts.
class TagChangeAction : public eng::ActionInterval {
public:
    // Autoreleased; the value is copied.
    static TagChangeAction* create(const unsigned& value);

    // Copies the value.
    virtual bool init(const unsigned& value);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    // A fresh copy (autoreleased).
    TagChangeAction* clone() const override;

protected:
    TagChangeAction() = default;

private:
    unsigned value_ = 0;
};
