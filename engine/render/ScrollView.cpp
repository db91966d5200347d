/*
 * Scrolls a container node inside a view rectangle, by touch or by code. The offset is the
 * container's position, and scrolling changes it through applyOffset(), which then runs the
 * callback. The touch handlers drag the content and leave the last step in scrollDistance_; after
 * release update() carries that step on as a glide, or plays a timed animation, which also serves
 * as the spring back into bounds. motion_ tells which of the two is running, and startMotion() and
 * endMotion() keep it in step with the scheduled update. Children go to the container, and visit()
 * clips the drawing to the view.
 */
#include "engine/render/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/draw/Renderer.h"
#include "engine/core/input/EventDispatcher.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/render/ClipComposite.h"

namespace eng {

namespace {

const char* const kTag = "ScrollView";

// The inverse of a node's world transform; false when it is drawn collapsed.
bool worldToLocal(const Node* node, const Vec2& world, Vec2& local) {
    AffineTransform t = node->getNodeToWorldTransform();
    float det = t.a * t.d - t.b * t.c;
    // A node scaled to 0 on an axis has no inverse. The negated comparison also turns away a NaN
    // determinant.
    if (!(std::fabs(det) > 1e-12f)) return false;
    local = t.invert().apply(world);
    return true;
}

bool insideView(const Vec2& p, const Size& view) {
    // All four edges count as inside, and a view with an empty side takes no touch.
    return p.x >= 0 && p.y >= 0 && p.x <= view.width && p.y <= view.height && view.width > 0 && view.height > 0;
}

}  // namespace

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() { return create(Size(200, 200), nullptr); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    view->initWithViewSize(viewSize, container);
    view->autorelease();
    return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    Layer::init();
    setPosition(Vec2(0, 0));
    setViewSize(viewSize);
    // A container that already has a parent is not taken over: a new node of the view's size
    // stands in for it, which leaves nothing to scroll until the content size is set.
    if (!container || container->getParent()) {
        container = Node::create();
        container->setContentSize(viewSize);
    }
    container_ = container;
    container_->setIgnoreAnchorPointForPosition(false);
    // With the anchor at the lower left corner the position is that corner at any scale, which
    // minContainerOffset() relies on.
    container_->setAnchorPoint(Vec2(0, 0));
    Node::addChild(container_, container_->getLocalZOrder());  // the base form: the others forward

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    // The handlers hold a plain `this` and keep no reference to the view, so they may run only
    // while it lives. The listener is registered later, in onEnter().
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    // A cancelled touch ends like a lifted one, so the content still glides or springs back.
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
    // The Node form sizes the view itself; this class's own setContentSize() would size the
    // container.
    Node::setContentSize(viewSize_);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    if (container->getParent()) {
        logWrite(LogPriority::Error, kTag, "container refused: it already has a parent");
        return;
    }
    // A running motion was worked out for the old container. The new one starts at whatever
    // position it has.
    endMotion();
    Node::removeChild(container_, true);
    container_ = container;
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    Node::addChild(container_, container_->getLocalZOrder());  // the base form: the others forward
}

void ScrollView::setContentSize(const Size& size) {
    // The layer's own set-up sizes the node before there is a container.
    if (!container_) {
        Node::setContentSize(size);
        return;
    }
    container_->setContentSize(size);
}

// Gives the container's size, so code that needs the view's size has to read viewSize_.
const Size& ScrollView::getContentSize() const { return container_->getContentSize(); }

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

Vec2 ScrollView::minContainerOffset() const {
    const Size& content = container_->getContentSize();
    // A view 200 wide over content 500 wide gives -300, so x runs from -300 to 0; at scale 2 it
    // gives -800.
    return Vec2(viewSize_.width - content.width * container_->getScaleX(),
                viewSize_.height - content.height * container_->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0, 0); }

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    // Only the scrolled axes: an offset set by code on the other axis stays.
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 out = offset;
    // Content smaller than the view lands at the view's top (lo above hi).
    if (direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH) out.x = std::max(std::min(out.x, hi.x), lo.x);
    // The order of min and max matters: with content 100 high in a view of 200, lo.y is 100 and
    // hi.y is 0, and the outer max gives 100.
    if (direction_ == Direction::VERTICAL || direction_ == Direction::BOTH) out.y = std::max(std::min(out.y, hi.y), lo.y);
    return out;
}

void ScrollView::applyOffset(const Vec2& offset) {
    container_->setPosition(offset);
    if (callback_) {
        // The callback may drop the last other reference to the view or set a new callback, so
        // both the view and the running function are held until it returns. It already sees the
        // new offset.
        RefPtr<ScrollView> keep(this);
        ScrollCallback callback = callback_;
        callback(this);
    }
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    endMotion();
    applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    // Zero, negative and NaN durations jump at once, which keeps update() from dividing by zero.
    if (!(seconds > 0)) {
        setContentOffset(offset, false);
        return;
    }
    // Starting from the present offset lets a new animation take over from a running one without a
    // jump.
    animFrom_ = getContentOffset();
    animTo_ = offset;
    animDuration_ = seconds;
    animElapsed_ = 0;
    startMotion(Motion::ANIMATE);
}

void ScrollView::stopAnimatedContentOffset() {
    // Cleared so that a finger still down does not start a glide with the old speed when it lifts.
    scrollDistance_ = Vec2(0, 0);
    endMotion();
}

void ScrollView::startMotion(Motion motion) {
    motion_ = motion;
    scheduleUpdate();
}

void ScrollView::endMotion() {
    if (motion_ == Motion::NONE) return;
    motion_ = Motion::NONE;
    unscheduleUpdate();
}

void ScrollView::springBackIfNeeded() {
    Vec2 target = clampOffset(getContentOffset());
    // clampOffset() leaves an axis that does not scroll as it is, so only the scrolled ones are
    // pulled back. Inside the bounds no motion starts.
    if (target != getContentOffset()) setContentOffsetInDuration(target, kBounceDuration);
}

void ScrollView::update(float dt) {
    if (motion_ == Motion::ANIMATE) {
        animElapsed_ += dt;
        double t = std::min(1.0, animElapsed_ / animDuration_);
        Vec2 offset = t >= 1.0 ? animTo_ : animFrom_ + (animTo_ - animFrom_) * static_cast<float>(t);
        // Ended before the callback runs, so that a motion the callback starts is not cancelled
        // here.
        if (t >= 1.0) endMotion();
        applyOffset(offset);
        return;
    }
    if (motion_ != Motion::GLIDE) return;
    // Speed and deceleration count in steps of 1/60 s. A dt of 1/30 s gives 2 frames: twice the
    // distance, and the rate applied squared.
    const float frames = dt * 60.0f;
    Vec2 current = getContentOffset();
    Vec2 next = current + scrollDistance_ * frames;
    if (!bounceable_) next = clampOffset(next);
    scrollDistance_ *= std::pow(kDecelerationRate, frames);
    applyOffset(next);
    if (motion_ != Motion::GLIDE) return;  // the callback stopped it
    bool slow = std::fabs(scrollDistance_.x) <= kStopSpeed && std::fabs(scrollDistance_.y) <= kStopSpeed;
    // Without bounce the clamp holds the content at the edge, where the glide would otherwise run
    // on without moving until its speed had died down.
    bool blocked = next == current;
    // With bounce the glide may take one step past the bounds, and the spring back starts from
    // there.
    bool overshot = bounceable_ && clampOffset(next) != next;
    if (slow || blocked || overshot) {
        scrollDistance_ = Vec2(0, 0);
        endMotion();
        springBackIfNeeded();
    }
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled) {
        // Later events of the finger still down are ignored, its end included, so no glide or
        // spring back follows. A motion already running goes on.
        dragging_ = false;
        trackedTouch_ = -1;
    }
}

void ScrollView::setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }

bool ScrollView::isSwallowTouches() const { return listener_->isSwallowTouches(); }

bool ScrollView::hasVisibleAncestors() const {
    // A hidden parent does not clear this node's own flag, so the whole chain is asked.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // One finger at a time: a second is refused until the tracked one ends.
    if (!touchEnabled_ || trackedTouch_ != -1 || !hasVisibleAncestors()) return false;
    Vec2 local;
    if (!worldToLocal(this, touch->getLocation(), local) || !insideView(local, viewSize_)) return false;
    trackedTouch_ = touch->getID();
    dragging_ = true;
    scrollDistance_ = Vec2(0, 0);
    if (motion_ == Motion::GLIDE) endMotion();  // a finger catches the gliding content
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!dragging_ || touch->getID() != trackedTouch_) return;
    Vec2 now, before;
    // Both points are taken into the view's space, so the content keeps up with the finger when
    // the view is scaled: at scale 2, 10 units in the world move it by 5.
    if (!worldToLocal(this, touch->getLocation(), now) || !worldToLocal(this, touch->getPreviousLocation(), before))
        return;
    // Outside the view the content stands still but the touch stays tracked, so dragging resumes
    // when the finger returns.
    if (!insideView(now, viewSize_)) return;
    Vec2 delta = now - before;
    if (direction_ == Direction::NONE) return;
    if (direction_ == Direction::HORIZONTAL) delta.y = 0;
    if (direction_ == Direction::VERTICAL) delta.x = 0;
    Vec2 current = getContentOffset();
    Vec2 next = current + delta;
    if (!bounceable_) next = clampOffset(next);
    // Measured after the clamp, so pushing against an edge without bounce leaves 0 and no glide
    // follows.
    scrollDistance_ = next - current;
    if (next != current) applyOffset(next);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (touch->getID() != trackedTouch_) return;
    trackedTouch_ = -1;
    if (!dragging_) return;
    dragging_ = false;
    if (std::fabs(scrollDistance_.x) > kStopSpeed || std::fabs(scrollDistance_.y) > kStopSpeed) {
        startMotion(Motion::GLIDE);
    } else {
        springBackIfNeeded();
    }
}

void ScrollView::addChild(Node* child) { container_->addChild(child); }

void ScrollView::addChild(Node* child, int localZ) { container_->addChild(child, localZ); }

void ScrollView::addChild(Node* child, int localZ, int tag) { container_->addChild(child, localZ, tag); }

void ScrollView::addChild(Node* child, int localZ, const std::string& name) {
    container_->addChild(child, localZ, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (!child || child == container_) return;  // the container stays; replace it with setContainer
    // addChild() puts nodes into the container, so they have to be removed from there and not from
    // the view.
    if (child->getParent() == container_) {
        container_->removeChild(child, cleanup);
    } else {
        Node::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { container_->removeAllChildrenWithCleanup(cleanup); }

void ScrollView::onEnter() {
    Layer::onEnter();
    // The test keeps a view that enters again from registering its listener twice.
    if (!listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
    // onExit() leaves motion_ as it is, so a motion cut short by leaving goes on from where it
    // stopped.
    if (motion_ != Motion::NONE) scheduleUpdate();
}

void ScrollView::onExit() {
    dragging_ = false;
    // The end of this touch may never arrive once the view has left, and a stale id would block
    // every later touch.
    trackedTouch_ = -1;
    Layer::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
    if (!isVisible()) return;
    if (!clipping_) {
        Layer::visit(renderer, parentToTarget);
        return;
    }
    // Built before the subtree is drawn and applied after it, when the test below tells which
    // pixels lie in the view.
    ClipComposite clip(renderer);
    Layer::visit(renderer, parentToTarget);
    AffineTransform toTarget = parentToTarget.concat(getNodeToParentTransform());
    float det = toTarget.a * toTarget.d - toTarget.b * toTarget.c;
    const bool drawable = std::fabs(det) > 1e-12f;
    // A view drawn collapsed has no inverse; the test then counts no pixel as inside.
    const AffineTransform toView = drawable ? toTarget.invert() : AffineTransform();
    const int h = renderer.height();
    const Size view = viewSize_;
    clip.restoreOutside(renderer, [&](int x, int row) {
        if (!drawable) return false;
        // Tests the pixel's centre, with rows counted from the top and y from the bottom: at a
        // height of 100, row 0 gives 99.5 and row 99 gives 0.5.
        Vec2 p = toView.apply(Vec2(x + 0.5f, static_cast<float>(h - row) - 0.5f));
        // The far edges are left out, so two views side by side do not both claim a pixel on their
        // common border.
        return p.x >= 0 && p.y >= 0 && p.x < view.width && p.y < view.height;
    });
}

}  // namespace eng
