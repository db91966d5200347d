/*
 * Answers a test's questions about the running scene by walking its node tree afresh on each call,
 * so no state is kept between calls. Both queries pass a callback to the same recursive walk,
 * which cannot be stopped early: the picture search lets later matches overwrite earlier ones, the
 * class search ignores what follows its first match. With no running scene the callback never runs
 * and both report false.
 */
#include "tests/host/MonkeySceneView.h"

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/image/Texture2D.h"
#include "host/SceneWatcher.h"

namespace monkey {

namespace {

// Every node under the running scene in the order they are drawn (children below z 0,
// the node, the other children, each group by z and then by arrival), with whether it and
// its ancestors are visible. The last one drawn over a point is the one on top.
void walk(const std::function<void(eng::Node*, bool visible)>& visit) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return;
    std::function<void(eng::Node*, bool)> down = [&](eng::Node* node, bool visible) {
        // `visible` is a copy, so a hidden node hides its own subtree but not its siblings.
        visible = visible && node->isVisible();
        std::vector<eng::Node*> children = node->getChildren();
        // Sorts a local copy, so the node's own list keeps its order; stability keeps equal z in
        // arrival order.
        std::stable_sort(children.begin(), children.end(),
                         [](const eng::Node* a, const eng::Node* b) {
                             return a->getLocalZOrder() < b->getLocalZOrder();
                         });
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            down(children[i], visible);
        visit(node, visible);
        for (; i < children.size(); ++i) down(children[i], visible);
    };
    down(scene, true);
}

}  // namespace

std::string SceneView::fileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `box` is written only on a match, so after false it still holds the caller's values.
bool SceneView::findPicture(const std::string& picture, ViewBox& box, bool visibleOnly) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!view) return false;
    const eng::Size frame = view->getFrameSize();
    bool found = false;
    walk([&](eng::Node* node, bool visible) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        if (!sprite || !sprite->getTexture() || (visibleOnly && !visible)) return;
        if (fileName(sprite->getTexture()->getPath()) != picture) return;
        const eng::Size size = sprite->getContentSize();
        const eng::Rect world =
            sprite->getNodeToWorldTransform().apply(eng::Rect(0, 0, size.width, size.height));
        if (world.size.width <= 0 || world.size.height <= 0) return;
        const eng::Vec2 a = view->designToView(world.origin);
        const eng::Vec2 b = view->designToView(
            eng::Vec2(world.origin.x + world.size.width, world.origin.y + world.size.height));
        // The conversion may flip an axis, so min and max put the corners in order again.
        ViewBox seen{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                     std::max(a.y, b.y)};
        // A box from x -30 to 50 has its centre at 10 and counts; one from -50 to 30, centre -10,
        // does not.
        if (seen.centreX() < 0 || seen.centreY() < 0 || seen.centreX() > frame.width ||
            seen.centreY() > frame.height)
            return;
        // Among several, the one drawn last.
        box = seen;
        found = true;
    });
    return found;
}

bool SceneView::hasNodeOfClass(const std::string& className) {
    bool found = false;
    walk([&](eng::Node* node, bool) {
        // typeid gives the node's actual class, so a base class's name does not match a derived
        // node.
        if (!found && SceneWatcher::className(typeid(*node)) == className) found = true;
    });
    return found;
}

}  // namespace monkey
