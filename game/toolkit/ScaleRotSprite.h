#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Node;
class Sprite;
class Touch;
}  // namespace eng

// A sticker has accepted the current touch (drag or handle); other stickers ignore new
// touches while it is set. Written only by the sticker widget.
extern bool isStikerInUse;
// The held sticker has been moved, turned or resized during the current touch.
extern bool isStikerTap;

// The sticker widget: a picture with a frame, a close button at the frame's top-left and a
// rotate-and-scale handle at its bottom-right. The body drags, the handle turns and scales
// (0.5 to 1.5), the close button removes the widget; the controls fade out 1.5 s after
// each gesture and come back when the sticker is touched again. Its touch listener claims
// every touch without swallowing it, so the scene sees every touch too.
class ScaleRotSprite : public eng::Layer {
public:
    // Allocates, runs init and autoreleases; null when init fails. Build it with
    // createScaleRotSprite before it is touched.
    static ScaleRotSprite* create();

    ScaleRotSprite() = default;
    ~ScaleRotSprite() override;
    // Sets the scale limits and registers the touch listener (bound to this layer).
    bool init() override;

    // Builds sticker, frame, close button and handle from the picture, the sticker at the
    // position in the layer's space. Once only: a second call is ignored (logged).
    void createScaleRotSprite(const std::string& file, const eng::Vec2& position);
    // From now on every new touch is ignored; the widget stays on screen.
    void StikerTouchDisable();
    // Draws the sticker alone (its own transform, in this layer's coordinates) into the
    // render target begun by the caller; the controls are hidden for the draw only.
    void visitStiker();

    // Always claims the touch. The close button removes this widget from its parent; the
    // handler returns at once after that.
    virtual bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    // Follows only the touch that began the gesture.
    virtual void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    // Also called for a cancelled touch. While a gesture is held, another touch's end is
    // ignored.
    virtual void onTouchesEnded(eng::Touch* touch, eng::Event* event);

    // Registers the guard that ends a gesture whose lift was lost once a new touch begins
    // (on this sticker or any other), as a lift would.
    void onEnter() override;
    // Leaving the scene while holding the gesture ends it (the flags are cleared).
    void onExit() override;

    eng::Vec2 touchPoint;                // the last touch position, in the layer's space
    eng::Vec2 dragOffset;                // sticker position minus touch point when a drag starts
    eng::Sprite* sticker = nullptr;      // child of the layer; null until built
    eng::Sprite* frame = nullptr;        // "stiker_frame.png", child of the sticker
    eng::Sprite* closeButton = nullptr;  // "setting_close.png", child of the frame
    eng::Sprite* handle = nullptr;       // "setting_update.png", child of the frame
    float minScale = 0.5f;
    float maxScale = 1.5f;
    bool touchDisabled = false;
    static constexpr int kNoTouch = -1;
    int gestureTouch = kNoTouch;  // id of the touch holding the gesture; kNoTouch when none

private:
    void endGesture();
    // Registered with the dispatcher while the widget runs; never claims a touch.
    eng::EventListenerTouchOneByOne* lostLiftGuard = nullptr;
    void readTouchPoint(eng::Touch* touch);
    bool holdsGesture() const;
    void fadeControls();
    void showControls();
    void scaleTowards(const eng::Vec2& point);
};

// A new widget added to the parent with the z-order and tag (owned by it), its sticker built
// from the picture at the position. Null (logged) for a null parent.
ScaleRotSprite* createScaleRotateSprite(eng::Node* parent, const std::string& file,
                                        const eng::Vec2& position, int zOrder, int tag);
