#pragma once

#include <functional>

#include "engine/core/Action.h"

namespace eng {

// Calls a function once. The function may stop its node's actions (this one included),
// remove its node or run new actions.
class CallFunc : public ActionInstant {
public:
    // Autoreleased; an empty function makes a step that does nothing.
    static CallFunc* create(const std::function<void()>& fn);
    void update(float t) override;
    CallFunc* clone() const override;
    // A copy.
    CallFunc* reverse() const override;

private:
    std::function<void()> fn_;
};

// Calls a function once with the target node.
class CallFuncN : public ActionInstant {
public:
    // Autoreleased; an empty function makes a step that does nothing.
    static CallFuncN* create(const std::function<void(Node*)>& fn);
    void update(float t) override;
    CallFuncN* clone() const override;
    // A copy.
    CallFuncN* reverse() const override;

private:
    std::function<void(Node*)> fn_;
};

}  // namespace eng
