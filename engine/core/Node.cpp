/*
 * Implements the scene tree: ownership of children, their lifecycle callbacks, the transforms and
 * the drawing order. A parent retains its children and keeps them sorted by local z, then by
 * arrival; drawing relies on that order. Adding a child to a running node enters it at once, and
 * removing it exits it before the link is cut. Callbacks may edit the tree while it is being
 * walked, so lifecycle walks use a retained snapshot and check each child's parent again before
 * calling it.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/draw/Renderer.h"
#include "engine/core/input/EventDispatcher.h"

namespace eng {

namespace {
std::atomic<int64_t> g_liveNodes{0};
uint32_t g_arrival = 0;

// Keeps a snapshot of the children alive while their callbacks may change the list.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const std::vector<Node*>& children) : nodes_(children) {
        // Without this reference, a callback that removes a sibling could free it while the walk
        // still has to visit it.
        for (Node* n : nodes_) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : nodes_) n->release();
    }
    const std::vector<Node*>& nodes() const { return nodes_; }

private:
    std::vector<Node*> nodes_;
};
}  // namespace

Node::Node() { ++g_liveNodes; }

Node::~Node() {
    for (Node* child : children_) {
        // A child retained elsewhere outlives this node, so its back pointer is cleared before the
        // release.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // Normally nothing is left: timers and actions retain their node. Entries keyed by a
    // bare pointer and listeners are dropped here so nothing can call into a dead node.
    if (Director* d = Director::peekInstance()) {
        // Reached only if a director already exists: a node destroyed after the director must not
        // bring a new one into being.
        d->getScheduler()->unscheduleAllForTarget(this);
        d->getActionManager()->removeAllActionsFromTarget(this);
        d->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    --g_liveNodes;
}

Node* Node::create() {
    Node* n = new Node();
    n->init();
    n->autorelease();
    return n;
}

int64_t Node::liveNodeCount() { return g_liveNodes.load(); }

uint32_t Node::nextArrival() { return ++g_arrival; }

// --- placement ---------------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }

void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setScale(float scale) { scaleX_ = scaleY_ = scale; }

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }

void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }

void Node::setRotation(float degrees) { rotation_ = degrees; }

void Node::setRotation3DX(float degrees) { rotation3DX_ = degrees; }

uint8_t Node::getDisplayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    // Multiplies down the chain and stops at the first parent that does not cascade. An opacity of
    // 128 under a parent displayed at 128 gives 16384 / 255 = 64, rounded down.
    return uint8_t(unsigned(opacity_) * parent_->getDisplayedOpacity() / 255u);
}

Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->getDisplayedColor();
    return Color3B(uint8_t(unsigned(color_.r) * p.r / 255u), uint8_t(unsigned(color_.g) * p.g / 255u),
                   uint8_t(unsigned(color_.b) * p.b / 255u));
}

// --- hierarchy ---------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    // An unchanged z keeps the node's place among its equals. A changed one counts as a new
    // arrival, so the node goes after siblings that already have that z.
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) parent_->sortChildIntoPlace(this);
}

void Node::insertChild(Node* child, int localZ) {
    child->localZ_ = localZ;
    child->arrival_ = nextArrival();
    // A newcomer is the latest arrival, so it goes after every sibling of equal z.
    auto at = std::upper_bound(children_.begin(), children_.end(), localZ,
                               [](int z, const Node* n) { return z < n->localZ_; });
    // With siblings at z -1, 0, 0, 2, a new child of z 0 lands at index 3, just before the 2.
    children_.insert(at, child);
}

void Node::sortChildIntoPlace(Node* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    insertChild(child, child->localZ_);
}

void Node::addChild(Node* child) {
    if (child) addChild(child, child->localZ_);
    else addChild(child, 0);
}

void Node::addChild(Node* child, int localZ, int tag) {
    // Set before the add so that onEnter() can already see the tag. A child that has a parent is
    // about to be refused, so its tag stays untouched.
    if (child && !child->parent_) child->tag_ = tag;
    addChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (child && !child->parent_) child->name_ = name;
    addChild(child, localZ);
}

void Node::addChild(Node* child, int localZ) {
    if (!child) {
        logWrite(LogPriority::Error, "engine", "addChild: null child refused");
        return;
    }
    if (child->parent_) {
        logWrite(LogPriority::Error, "engine", "addChild: child already has a parent, refused");
        return;
    }
    // The walk starts at this node, so adding a node to itself is caught too. A cycle would make
    // the parent walks and the recursive visit endless.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            logWrite(LogPriority::Error, "engine", "addChild: a node cannot hold itself or an ancestor");
            return;
        }
    }
    child->retain();
    // Link and list are complete before any callback runs, so onEnter() can use its parent, look
    // up siblings or even remove itself.
    child->parent_ = this;
    insertChild(child, localZ);
    if (running_) {
        child->onEnter();
        // onEnter() may have detached the child, hence the second parent check. While a transition
        // is still running this call is skipped; the parent's own onEnterTransitionDidFinish()
        // reaches the child later.
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    // Keeps the child alive to the end of the function, even if a callback makes the parent drop
    // its reference.
    RefPtr<Node> keep(child);
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The callbacks above may have changed the list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // The child is still linked during the callbacks, so one of them may already have removed it.
    // Returning here avoids releasing the parent's reference twice.
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(size_t(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Searches direct children only; with duplicate tags the first in drawing order wins.
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

// --- lifecycle ---------------------------------------------------------------------

void Node::onEnter() {
    transitionFinished_ = false;
    // Set before the children are entered, so that a child added by one of their callbacks is
    // entered by addChild() itself, as it is not in the snapshot.
    running_ = true;
    resume();
    ChildSnapshot snap(children_);
    for (Node* child : snap.nodes()) {
        // Skips a child that was removed, or removed and added again and so already entered. The
        // last test stops the walk if a callback made this node exit.
        if (child->parent_ == this && !child->running_ && running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Raised before the walk, so that a child added during it gets its own call from addChild().
    transitionFinished_ = true;
    ChildSnapshot snap(children_);
    for (Node* child : snap.nodes()) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    ChildSnapshot snap(children_);
    for (Node* child : snap.nodes()) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    {
        ChildSnapshot snap(children_);
        // Children exit first, while this node still counts as running: the reverse of onEnter(),
        // which starts with the node itself.
        for (Node* child : snap.nodes()) {
            if (child->parent_ == this && child->running_) child->onExit();
        }
    }
    pause();
    running_ = false;
}

void Node::cleanup() {
    // Unlike onExit(), which only pauses, this drops the node's actions, timers and listeners for
    // good, then does the same down the tree. The children stay attached. A node removed without
    // clean-up keeps them for a later add.
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    ChildSnapshot snap(children_);
    for (Node* child : snap.nodes()) {
        if (child->parent_ == this) child->cleanup();
    }
}

void Node::update(float) {}

// --- transforms --------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 ap = getAnchorPointInPoints();
    const float sx = scaleX_;
    float sy = scaleY_;
    // The tilt about the x axis is flattened to a change of height: 60 degrees halves it, and
    // beyond 90 the negative cosine flips the node.
    if (rotation3DX_ != 0) sy *= std::cos(degreesToRadians(rotation3DX_));
    float cr = 1, sr = 0;
    if (rotation_ != 0) {
        const float rad = degreesToRadians(rotation_);
        cr = std::cos(rad);
        sr = std::sin(rad);
    }
    // Clockwise rotation in a y-up space, after scaling about the anchor.
    AffineTransform t;
    // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so the point (1, 0) goes
    // to (0, -1): right turns to down.
    t.a = cr * sx;
    t.b = -sr * sx;
    t.c = sr * sy;
    t.d = cr * sy;
    Vec2 origin = position_;
    if (ignoreAnchorForPosition_) origin += ap;
    // Chosen so that the anchor point lands on origin. For size 100 x 50, anchor (0.5, 0.5),
    // position (200, 100) and scale 2, the translation is (200 - 100, 100 - 50) = (100, 50). When
    // the anchor is ignored for position, origin is (250, 125) instead, giving (150, 75).
    t.tx = origin.x - (t.a * ap.x + t.c * ap.y);
    t.ty = origin.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's transform goes on the left, so a point passes through the node first and the
    // root last. The chain is recomputed on every call.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor point: in a 100 x 50 node with a centred anchor, the bottom-left
    // corner is (-50, -25).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // In the parent's coordinates and from this node's content size alone; children reaching
    // outside it are not counted.
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- drawing -----------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
    // Hiding a node hides its whole subtree, since the children are visited only from here.
    if (!visible_) return;
    const AffineTransform toTarget = parentToTarget.concat(getNodeToParentTransform());
    size_t i = 0;
    // Needs the list sorted by z. Children at z -1, 0 and 3 give the order -1, this node, 0, 3.
    // The live list is indexed here, not a snapshot, so drawing code must not add or remove
    // children.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(renderer, toTarget);
    draw(renderer, toTarget);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toTarget);
}

void Node::visit() {
    // Starts from the identity, so the transforms of any ancestors are left out. With no current
    // renderer nothing is drawn.
    if (Renderer* target = Renderer::getCurrent()) visit(*target, AffineTransform::IDENTITY);
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace eng
