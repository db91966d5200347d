#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Action;
class Renderer;
class Scheduler;
class ActionManager;

// A member function usable as a timer callback; its identity is target + pointer.
using SEL_SCHEDULE = void (Ref::*)(float);
#define schedule_selector(_SELECTOR) static_cast<::eng::SEL_SCHEDULE>(&_SELECTOR)

// The scene-graph element. Owned by its parent (one reference per child); actions and
// timers keep their node alive until they are removed.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Autoreleased, empty node.
    static Node* create();
    // Nodes alive right now (leak checks).
    static int64_t liveNodeCount();

    ~Node() override;

    // --- placement -----------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Normalised: (0, 0) bottom-left, (1, 1) top-right of the content.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    // The anchor in points of the content size.
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    // When set (layers, scenes), the position places the bottom-left corner; scale and
    // rotation still pivot about the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    // Sets both axes.
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    // Returns the X scale.
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Rotation about the x axis, drawn and bounded as a vertical scale of cos(angle).
    virtual void setRotation3DX(float degrees);
    float getRotation3DX() const { return rotation3DX_; }

    // --- appearance ----------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Read back exactly as set.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    // Opacity and colour reach the children only when these are on (off by default).
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Own opacity/colour combined with the ancestors that cascade.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // --- identity ------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // Re-sorts this node among its siblings (it goes last among equal z).
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // Not owned.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- hierarchy -----------------------------------------------------------------
    // Retains the child. Refused (logged) for null, self, or a child that has a parent.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZ);
    virtual void addChild(Node* child, int localZ, int tag);
    virtual void addChild(Node* child, int localZ, const std::string& name);
    // With clean-up the child's subtree loses its actions, timers and listeners.
    virtual void removeChild(Node* child, bool cleanup = true);
    // First match only.
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // First match, in drawing order; null when absent.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Sorted by local z, then order of arrival. Do not mutate while iterating a reference.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // --- lifecycle -----------------------------------------------------------------
    // True between onEnter and onExit.
    bool isRunning() const { return running_; }
    // Overrides must call the base. Children follow their parent.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the subtree's actions, timers and listeners.
    virtual void cleanup();
    // Per-frame update, called only after scheduleUpdate().
    virtual void update(float dt);

    // --- actions -------------------------------------------------------------------
    // Runs the action on this node (retained by the action manager); returns it.
    // On a node that is not running the action waits until the node enters.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    // Counts an action from runAction until the end of the frame in which it finishes.
    size_t getNumberOfRunningActions() const;

    // --- timers --------------------------------------------------------------------
    // Member-function timers; `sel` must be a member of this node's class.
    void schedule(SEL_SCHEDULE sel);
    void schedule(SEL_SCHEDULE sel, double interval);
    // Fires repeat + 1 times (kRepeatForever: endless), the first after `delay`.
    void schedule(SEL_SCHEDULE sel, double interval, unsigned repeat, double delay);
    void scheduleOnce(SEL_SCHEDULE sel, double delay);
    void unschedule(SEL_SCHEDULE sel);
    bool isScheduled(SEL_SCHEDULE sel) const;
    // Function timers keyed by a string; scheduling a pending key replaces it.
    void schedule(const std::function<void(float)>& fn, const std::string& key);
    void schedule(const std::function<void(float)>& fn, double interval, const std::string& key);
    void schedule(const std::function<void(float)>& fn, double interval, unsigned repeat,
                  double delay, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& fn, double delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame; priority orders the updates (lower first).
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Timers and the update; actions are not touched.
    void unscheduleAllCallbacks();
    // Pause/resume this node's timers and actions (the engine does this on exit/enter).
    void pause();
    void resume();

    // --- transforms ----------------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle under the node-to-parent transform, in the parent's space.
    virtual Rect getBoundingBox() const;

    // --- drawing (the software rasterizer; nothing draws unless pixels are asked for) --
    // Draws the subtree: children with z < 0, then this node, then the rest. Skips
    // invisible subtrees.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToTarget);
    // Draws into the current render target (Renderer::getCurrent()), if there is one,
    // with this node's own transform only (its ancestors are ignored).
    void visit();
    // Draws this node alone; the default draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToTarget);

    // Second-phase set-up, called once by the factories; overrides call the base first.
    virtual bool init() { return true; }

protected:
    Node();

    Scheduler* scheduler() const;
    ActionManager* actionManager() const;

    bool transitionFinished_ = false;

private:
    void insertChild(Node* child, int localZ);
    void detachChild(size_t index, bool cleanup);
    void sortChildIntoPlace(Node* child);
    static uint32_t nextArrival();

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float rotation3DX_ = 0;
    int tag_ = INVALID_TAG;
    int localZ_ = 0;
    uint32_t arrival_ = 0;
    Color3B color_;
    uint8_t opacity_ = 255;
    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool ignoreAnchorForPosition_ = false;
    Node* parent_ = nullptr;
    void* userData_ = nullptr;
    std::vector<Node*> children_;
    std::string name_;
};

}  // namespace eng
