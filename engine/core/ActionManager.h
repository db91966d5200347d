#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;
class Ref;

// Runs every action of every node, once per frame. Retains each action and, while it has
// actions, each target. Safe against actions added or removed and targets removed or
// destroyed from inside an action's own step: what it lets go of during its action phase
// is released when the phase ends.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target now; its first step comes in the next action phase.
    // `paused` applies only when the target has no actions yet. Not allowed for an action
    // that is already running.
    void addAction(Action* action, Node* target, bool paused);
    // Discards without the stop step: actions that have not completed get onDiscarded().
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // Null when absent.
    Action* getActionByTag(int tag, const Node* target) const;
    // Includes actions that finished in the current frame.
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // One action phase: steps every action of every unpaused target once.
    void update(float dt);

private:
    struct Slot;
    struct Element;
    Element* find(const Node* target) const;
    void discard(Element* e, size_t index);
    // Releases now, or at the end of the action phase while one runs.
    void drop(Ref* object);
    void collect();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> index_;
    std::vector<Ref*> dropped_;  // references given up during the current phase
    uint64_t phase_ = 0;
    int updating_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
