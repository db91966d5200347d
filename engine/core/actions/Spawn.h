#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/actions/ActionComposite.h"

namespace eng {

// Runs its actions side by side; it lasts as long as the longest. All start together; a
// shorter branch gets its stop step when it ends, the longest ones with the spawn's own.
class Spawn : public ActionComposite {
public:
    // Autoreleased; the list ends at the first null (write `nullptr` last).
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        std::vector<FiniteTimeAction*> list{first, rest...};
        size_t n = 0;
        while (n < list.size() && list[n]) ++n;
        list.resize(n);
        return create(list);
    }
    // Autoreleased; null entries are skipped with a logged error.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    // Autoreleased.
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    void startWithTarget(Node* target) override;
    void stop() override;
    // Passes the discard on to the branches not yet stopped.
    void onDiscarded() override;
    // A copy; null if a child has no copy.
    Spawn* clone() const override;
    // Every branch reversed, the shorter ones delayed so that all end together as they
    // started together; null if a child has no reverse.
    Spawn* reverse() const override;

protected:
    void updateAt(double t) override;

private:
    enum class State { Running, Applied, Stopped };
    struct Branch {
        RefPtr<FiniteTimeAction> action;
        ActionComposite* composite;  // the same object when it is one of ours, else null
        double duration;
        State state;
    };

    std::vector<Branch> branches_;
};

}  // namespace eng
