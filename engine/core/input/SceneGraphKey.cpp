#include "engine/core/input/SceneGraphKey.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {

SceneGraphKey SceneGraphKey::of(Node* node) {
    SceneGraphKey key;
    Node* cur = node;
    while (Node* parent = cur->getParent()) {
        const auto& children = parent->getChildren();
        auto it = std::find(children.begin(), children.end(), cur);
        key.steps_.push_back({parent, static_cast<size_t>(it - children.begin()), cur->getLocalZOrder() < 0});
        cur = parent;
    }
    key.root_ = cur;
    return key;
}

bool SceneGraphKey::drawnAbove(const SceneGraphKey& a, const SceneGraphKey& b) {
    const size_t da = a.steps_.size();
    const size_t db = b.steps_.size();
    size_t k = 0;
    for (; k < da && k < db; ++k) {
        const Step& sa = a.steps_[da - 1 - k];
        const Step& sb = b.steps_[db - 1 - k];
        // Same parent at this depth (same root, same indices so far): siblings later in
        // the sorted list are drawn later.
        if (sa.index != sb.index) return sa.index > sb.index;
    }
    if (da == db) return false;  // the same node
    if (da < db) {
        // a is an ancestor of b: a covers b's branch only when that branch is drawn below it.
        return b.steps_[db - 1 - k].below;
    }
    return !a.steps_[da - 1 - k].below;
}

}  // namespace eng
