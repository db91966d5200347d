#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/actions/ActionComposite.h"

namespace eng {

// Runs its actions one after the other. A child starts when the sequence reaches it and
// its stop step runs when the sequence moves past it (the last child's with the
// sequence's own). Under an ease that overshoots, the sequence never goes back: past the
// end it stays in its last child and extrapolates; below a child's start it extrapolates
// that child. Children start and stop only on the way up.
class Sequence : public ActionComposite {
public:
    // Autoreleased; the list ends at the first null (write `nullptr` last).
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        std::vector<FiniteTimeAction*> list{first, rest...};
        size_t n = 0;
        while (n < list.size() && list[n]) ++n;
        list.resize(n);
        return create(list);
    }
    // Autoreleased; null entries are skipped with a logged error.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Autoreleased.
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    void startWithTarget(Node* target) override;
    void stop() override;
    // Passes the discard on to the child started and not yet stopped.
    void onDiscarded() override;
    // A copy; null if a child has no copy.
    Sequence* clone() const override;
    // The reversed children in reverse order; null if a child has no reverse.
    Sequence* reverse() const override;

    size_t getActionCount() const { return children_.size(); }
    FiniteTimeAction* getActionAt(size_t i) const { return children_[i].action.get(); }

protected:
    void updateAt(double t) override;

private:
    struct Child {
        RefPtr<FiniteTimeAction> action;
        ActionComposite* composite;  // the same object when it is one of ours, else null
        double start;                // seconds from the sequence's start
        double duration;
        double perSecond;  // 1 / duration (0 for a zero-length child)
    };

    // The current child's figures, copied out so that a frame inside one child touches
    // nothing but this object and that child.
    struct Now {
        FiniteTimeAction* action = nullptr;
        ActionComposite* composite = nullptr;
        double start = 0;
        double duration = 0;
        double perSecond = 0;
        double nextStart = 0;  // the next child's start; infinite for the last child
        bool last = false;
    };

    // Stops the children passed and starts the one `at` falls in; false when a child's
    // call discarded the sequence or cut the frame short.
    bool moveOn(double t, double at);

    std::vector<Child> children_;
    long current_ = -1;  // the child started and not yet stopped, -1 before the first
    Now now_;
};

}  // namespace eng
