/*
 * Instant actions that run a stored function from update, the second kind handing it the target
 * node. clone and reverse both build a new action around a copy of that function.
 */
#include "engine/core/actions/CallFunc.h"

#include "engine/core/Node.h"
#include "engine/core/actions/Autoreleased.h"

namespace eng {

CallFunc* CallFunc::create(const std::function<void()>& fn) {
    CallFunc* a = autoreleased(new CallFunc());
    a->fn_ = fn;
    return a;
}

void CallFunc::update(float) {
    if (!fn_) return;
    // The callback may discard this action; keep it, and the function, alive for the call.
    RefPtr<CallFunc> hold(this);
    fn_();
}

CallFunc* CallFunc::clone() const {
    return create(fn_);
}
CallFunc* CallFunc::reverse() const {
    return create(fn_);
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& fn) {
    CallFuncN* a = autoreleased(new CallFuncN());
    a->fn_ = fn;
    return a;
}

void CallFuncN::update(float) {
    if (!fn_) return;
    RefPtr<CallFuncN> hold(this);
    // The function may remove its own node, so this reference keeps the node alive until the call
    // returns.
    RefPtr<Node> node(target_);
    fn_(node.get());
}

CallFuncN* CallFuncN::clone() const {
    return create(fn_);
}
CallFuncN* CallFuncN::reverse() const {
    return create(fn_);
}

}  // namespace eng
