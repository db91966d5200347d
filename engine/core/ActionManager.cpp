#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace eng {

struct ActionManager::Slot {
    static constexpr uint64_t kFinished = UINT64_MAX;

    Action* action;  // retained; null once discarded during an update
    // The phase in which it was added (not stepped in that phase), or kFinished once it has
    // completed (it leaves at the end of the phase), so that one comparison skips both.
    uint64_t phase;
    bool finished() const { return phase == kFinished; }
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
    e->slots.push_back(Slot{action, phase_});
    action->startWithTarget(target);
}

// Drops one action without its stop step; one that has not completed is told.
void ActionManager::discard(Element* e, size_t index) {
    Action* a = e->slots[index].action;
    if (!a) return;
    const bool completed = e->slots[index].finished();
    if (updating_) {
        e->slots[index].action = nullptr;
        dirty_ = true;
    } else {
        e->slots.erase(e->slots.begin() + long(index));
    }
    // The manager's records are settled before the action hears of it: the hook may call
    // back into the manager.
    Node* emptied = nullptr;
    bool empty = std::none_of(e->slots.begin(), e->slots.end(), [](const Slot& s) { return s.action; });
    if (empty && !e->dead) {
        e->dead = true;
        dirty_ = true;
        index_.erase(e->target);
        emptied = e->target;
    }
    if (!completed) a->onDiscarded();
    drop(a);
    if (emptied) drop(emptied);
}

void ActionManager::drop(Ref* object) {
    if (updating_)
        dropped_.push_back(object);
    else
        object->release();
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
        if (s.action && !s.finished()) s.action->onDiscarded();
    }
    for (const Slot& s : slots) {
        if (s.action) drop(s.action);
    }
    drop(target);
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
    // Elements are only added or marked dead during the phase, and references dropped
    // during it are released at its end: every element, target and action met here stays
    // valid. Elements added meanwhile hold only actions that start next phase.
    for (size_t k = 0, n = elements_.size(); k < n; ++k) {
        Element* e = elements_[k].get();
        for (size_t i = 0; i < e->slots.size(); ++i) {
            if (e->dead || e->paused) break;
            Action* a = e->slots[i].action;
            if (!a || e->slots[i].phase >= phase_) continue;
            a->step(dt);
            // The step may have discarded the action or its whole target.
            if (e->dead || i >= e->slots.size() || e->slots[i].action != a) continue;
            if (a->isDone()) {
                e->slots[i].phase = Slot::kFinished;
                dirty_ = true;
                a->stop();
            }
        }
    }
    --updating_;
    collect();
}

void ActionManager::collect() {
    if ((!dirty_ && dropped_.empty()) || updating_) return;
    dirty_ = false;
    // Finished actions leave now, at the end of the frame's action phase.
    std::vector<Action*> released;
    std::vector<Node*> emptied;
    for (const auto& e : elements_) {
        if (e->dead) continue;
        auto& slots = e->slots;
        for (const Slot& s : slots) {
            if (s.action && s.finished()) released.push_back(s.action);
        }
        slots.erase(std::remove_if(slots.begin(), slots.end(),
                                   [](const Slot& s) { return !s.action || s.finished(); }),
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
    std::vector<Ref*> dropped;
    dropped.swap(dropped_);
    for (Ref* r : dropped) r->release();
    for (Action* a : released) a->release();
    for (Node* n : emptied) n->release();
}

}  // namespace eng
