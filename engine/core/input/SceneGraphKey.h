#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

// Where a node sits in the drawing order of its tree: its chain of (parent, index among
// the parent's sorted children, z < 0) up to the root. Comparing two keys of one tree tells
// which node is drawn on top; holds() tells, in O(depth), whether the tree has changed
// under the key so that it must be taken again. Used by the event dispatcher only.
class SceneGraphKey {
public:
    SceneGraphKey() = default;
    // The key of `node` as the tree stands now. `node` must be alive.
    static SceneGraphKey of(Node* node);

    Node* getRoot() const { return root_; }
    // True when `node` (alive) still has exactly this chain; only live pointers are followed.
    // `verified` is an ancestor already known to hold in the current tree (or nullptr): the
    // check stops there. Inline: it runs for every listener on every dispatch.
    inline bool holds(Node* node, const Node* verified = nullptr) const;
    // The node's parent when the key was taken (nullptr for a root).
    Node* getParent() const { return steps_.empty() ? nullptr : steps_.front().parent; }
    // True when a's node is drawn after (on top of) b's; both keys from the same root.
    static bool drawnAbove(const SceneGraphKey& a, const SceneGraphKey& b);

private:
    struct Step {
        Node* parent;
        size_t index;
        bool below;  // z < 0: drawn before the parent
    };
    Node* root_ = nullptr;
    std::vector<Step> steps_;  // from the node upwards
};

bool SceneGraphKey::holds(Node* node, const Node* verified) const {
    Node* cur = node;
    for (const Step& step : steps_) {
        // Compare before following: a parent pointer is only used once a live node names it.
        if (cur->getParent() != step.parent) return false;
        const auto& children = step.parent->getChildren();
        if (step.index >= children.size() || children[step.index] != cur) return false;
        if ((cur->getLocalZOrder() < 0) != step.below) return false;
        cur = step.parent;
        if (cur == verified) return true;
    }
    return cur->getParent() == nullptr;
}

}  // namespace eng
