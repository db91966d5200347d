#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/input/KeyCode.h"

namespace eng {


enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

// The attributes the host asked the GL context for; recorded, not used.
struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    int multisamplingCount = 0;
};

// The device's view: a frame size in device pixels and a design resolution (exact fit).
// Its handle* entry points are where the platform delivers input, between frames.
class GLView : public Ref {
public:
    // Autoreleased; frame size 768 x 1024 until the host sets it.
    static GLView* create(const std::string& name);
    static GLView* createWithRect(const std::string& name, const Rect& rect);

    const std::string& getViewName() const { return name_; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    // The window size becomes width x height design points.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Exact fit: the whole design area is visible.
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
    // Back to the defaults (a new run).
    static void resetGLContextAttrs();

    // View point (frame pixels, origin top-left, y down) to design point (origin
    // bottom-left, y up), and back.
    Vec2 viewToDesign(const Vec2& viewPoint) const;
    Vec2 designToView(const Vec2& designPoint) const;

    // Platform input, converted to design points and handed to the director's event
    // dispatcher. Not allowed inside a frame.
    void handleTouchesBegin(int id, float viewX, float viewY);
    void handleTouchesMove(int id, float viewX, float viewY);
    void handleTouchesEnd(int id, float viewX, float viewY);
    void handleTouchesCancel(int id, float viewX, float viewY);
    void handleKeyPressed(KeyCode key);
    void handleKeyReleased(KeyCode key);
    void handleAcceleration(double x, double y, double z, double timestamp);

    bool isOpenGLReady() const { return true; }
    void end() {}

private:
    GLView(const std::string& name, const Size& frame);

    std::string name_;
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::UNKNOWN;
};

}  // namespace eng
