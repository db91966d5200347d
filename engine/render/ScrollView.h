#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Layer.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class Touch;

// A view of `viewSize` onto a larger container that the finger drags. The container's
// position is the content offset. Offsets set by code are taken as they are; finger
// scrolling and the glide after it keep the offset between minContainerOffset() and
// maxContainerOffset() (with bounce on, the drag may overshoot and springs back when it
// ends). Children added to the scroll view go into the container. Its touch listener does
// not swallow by default. When drawn, the content is clipped to the view.
class ScrollView : public Layer {
public:
    // The axes finger scrolling moves.
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };
    using ScrollCallback = std::function<void(ScrollView*)>;

    // Glide: the speed left after each 1/60 s, and the speed (points per 1/60 s) below which
    // it stops.
    static constexpr float kDecelerationRate = 0.95f;
    static constexpr float kStopSpeed = 1.0f;
    // Seconds of the spring back after an overshoot.
    static constexpr float kBounceDuration = 0.15f;

    // Autoreleased, 200 x 200, with a new container.
    static ScrollView* create();
    // Autoreleased; a null container gives a new empty one.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    ~ScrollView() override;

    // The visible window onto the content, in the scroll view's own space.
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    // Not owned by the caller; never null.
    Node* getContainer() const { return container_; }
    // Replaces the container (its anchor set to (0, 0); its position is the new offset).
    // Null, or a node that has a parent, is ignored.
    void setContainer(Node* container);
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    // Sets the size of the scrolled content (the container's); the view keeps its size.
    void setContentSize(const Size& size) override;
    // The size of the scrolled content (Node::getContentSize on a Node* gives the view's).
    const Size& getContentSize() const;

    // Unclamped; ends any motion. Animated: moves there over kBounceDuration.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Moves there evenly over `seconds` (frames step it); unclamped.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    // The container's position.
    Vec2 getContentOffset() const;
    // The lowest offset finger scrolling allows: view size minus scaled content size.
    Vec2 minContainerOffset() const;
    // The highest: (0, 0).
    Vec2 maxContainerOffset() const;
    // Stops the remaining motion: an animated offset, the glide and the spring back.
    void stopAnimatedContentOffset();

    // Off: touches are not claimed and a drag in progress ends where it is.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Off by default: the nodes below get the same touches.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    // A finger holds the content.
    bool isDragging() const { return dragging_; }
    // The content moves on its own (glide, spring back or animated offset).
    bool isMoving() const { return motion_ != Motion::NONE; }
    // Called after every change of the offset, by code or by finger.
    void setScrollCallback(const ScrollCallback& callback) { callback_ = callback; }
    // Clipping to the view when drawn (on by default).
    void setClippingToBounds(bool clip) { clipping_ = clip; }
    bool isClippingToBounds() const { return clipping_; }
    // Not owned by the caller.
    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

    // These put the child into the container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZ) override;
    void addChild(Node* child, int localZ, int tag) override;
    void addChild(Node* child, int localZ, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    // Empties the container.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Registers the touch listener (again after a clean-up) and resumes a motion.
    void onEnter() override;
    // Ends a drag in progress.
    void onExit() override;
    // Steps the glide, the spring back or an animated offset; scheduled only while moving.
    void update(float dt) override;
    // Draws the subtree, then restores every pixel outside the view.
    void visit(Renderer& renderer, const AffineTransform& parentToTarget) override;

protected:
    ScrollView();
    bool initWithViewSize(const Size& viewSize, Node* container);

private:
    enum class Motion { NONE, GLIDE, ANIMATE };

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    bool hasVisibleAncestors() const;
    Vec2 clampOffset(const Vec2& offset) const;
    void applyOffset(const Vec2& offset);
    void startMotion(Motion motion);
    void endMotion();
    void springBackIfNeeded();

    Node* container_ = nullptr;  // a child, owned through the scene graph
    Size viewSize_;
    Direction direction_ = Direction::BOTH;
    bool bounceable_ = true;
    bool touchEnabled_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    int trackedTouch_ = -1;
    Vec2 scrollDistance_;  // the last finger step, in points per 1/60 s, for the glide
    Motion motion_ = Motion::NONE;
    Vec2 animFrom_, animTo_;
    double animDuration_ = 0, animElapsed_ = 0;
    ScrollCallback callback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace eng
