#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace eng {

struct ActionManager::Slot {
    Action* action;  // retained; null once discarded during an update
    uint64_t phase;  // the phase in which it was added: not stepped in that phase
    bool finished;   // completed this frame; removed at the end of the phase
};

struct ActionManager::Element {
    Node* target = nullptr;  // retained while the element is alive
    std::vector<Slot> slots;
    bool paused = false;
    bool dead = false;  // released; freed at the next collection
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    collect();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logWrite(LogPriority::Error, "engine", "ActionManager::addAction: null action or target");
        return;
    }
    Element* e = find(target);
    if (!e) {
        elements_.push_back(std::make_unique<Element>());
        e = elements_.back().get();
        e->target = target;
        e->paused = paused;
        target->retain();
        index_[target] = e;
    } else {
        for (const Slot& s : e->slots) {
            if (s.action == action) {
                logWrite(LogPriority::Error, "engine", "ActionManager::addAction: action already running");
                return;
            }
        }
    }
    action->retain();
    e->slots.push_back(Slot{action, phase_, false});
    action->startWithTarget(target);
}

// Drops one action without its stop step.
void ActionManager::discard(Element* e, size_t index) {
    Action* a = e->slots[index].action;
    if (!a) return;
    if (updating_) {
        e->slots[index].action = nullptr;
        dirty_ = true;
    } else {
        e->slots.erase(e->slots.begin() + long(index));
    }
    bool empty = std::none_of(e->slots.begin(), e->slots.end(), [](const Slot& s) { return s.action; });
    if (empty && !e->dead) {
        e->dead = true;
        dirty_ = true;
        index_.erase(e->target);
        Node* target = e->target;
        a->release();
        target->release();
        return;
    }
    a->release();
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (const auto& e : elements_) {
        if (!e->dead) targets.push_back(e->target);
    }
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    // Unlink first: releasing may destroy the target, which comes back here.
    index_.erase(target);
    e->dead = true;
    dirty_ = true;
    std::vector<Slot> slots;
    slots.swap(e->slots);
    for (const Slot& s : slots) {
        if (s.action) s.action->release();
    }
    target->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    for (size_t i = 0; i < e->slots.size(); ++i) {
        if (e->slots[i].action == action) {
            discard(e, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->slots.size(); ++i) {
        if (e->slots[i].action && e->slots[i].action->getTag() == tag) {
            discard(e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    RefPtr<Node> keep(target);
    for (;;) {
        Element* e = find(target);
        if (!e) return;
        size_t i = 0;
        while (i < e->slots.size() && !(e->slots[i].action && e->slots[i].action->getTag() == tag)) ++i;
        if (i == e->slots.size()) return;
        discard(e, i);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (const Slot& s : e->slots) {
        if (s.action && s.action->getTag() == tag) return s.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return size_t(std::count_if(e->slots.begin(), e->slots.end(), [](const Slot& s) { return s.action; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& [target, e] : index_) n += getNumberOfRunningActionsInTarget(target);
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    ++phase_;
    ++updating_;
    snapshot_.clear();
    for (const auto& e : elements_) snapshot_.push_back(e.get());
    // Elements are only marked dead during the phase, so these pointers stay valid.
    for (size_t k = 0; k < snapshot_.size(); ++k) {
        Element* e = snapshot_[k];
        if (e->dead || e->paused) continue;
        RefPtr<Node> keepTarget(e->target);
        for (size_t i = 0; i < e->slots.size(); ++i) {
            if (e->dead || e->paused) break;
            Action* a = e->slots[i].action;
            if (!a || e->slots[i].finished || e->slots[i].phase == phase_) continue;
            RefPtr<Action> keepAction(a);
            a->step(dt);
            // The step may have discarded the action or its whole target.
            if (e->dead || i >= e->slots.size() || e->slots[i].action != a) continue;
            if (a->isDone()) {
                e->slots[i].finished = true;
                dirty_ = true;
                a->stop();
            }
        }
    }
    snapshot_.clear();
    --updating_;
    collect();
}

void ActionManager::collect() {
    if (!dirty_ || updating_) return;
    dirty_ = false;
    // Finished actions leave now, at the end of the frame's action phase.
    std::vector<Action*> released;
    std::vector<Node*> emptied;
    for (const auto& e : elements_) {
        if (e->dead) continue;
        auto& slots = e->slots;
        for (const Slot& s : slots) {
            if (s.action && s.finished) released.push_back(s.action);
        }
        slots.erase(std::remove_if(slots.begin(), slots.end(),
                                   [](const Slot& s) { return !s.action || s.finished; }),
                    slots.end());
        if (slots.empty()) {
            e->dead = true;
            index_.erase(e->target);
            emptied.push_back(e->target);
        }
    }
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                   [](const std::unique_ptr<Element>& e) { return e->dead; }),
                    elements_.end());
    // Releasing last: destructors may call back into the manager.
    for (Action* a : released) a->release();
    for (Node* n : emptied) n->release();
}

}  // namespace eng
