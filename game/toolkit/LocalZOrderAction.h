#pragma once

#include "engine/core/Action.h"

// A zero-length sequence step that sets its target's local z-order when it starts.
class LocalZOrderAction : public eng::ActionInterval {
public:
    // Autoreleased; the value is copied.
    static LocalZOrderAction* create(const unsigned& value);

    // Copies the value.
    virtual bool init(const unsigned& value);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    // A fresh copy (autoreleased).
    LocalZOrderAction* clone() const override;

protected:
    LocalZOrderAction() = default;

private:
    unsigned value_ = 0;
};
