/*
 * Maps platform input from frame pixels to design points and passes it to the director's event
 * dispatcher. The frame size and design size are the only inputs to that mapping, so a change to
 * either affects the next event. GL context attributes are kept apart from the views, in one value
 * shared by the whole process.
 */
#include "engine/core/GLView.h"

#include "engine/core/Director.h"
#include "engine/core/input/EventDispatcher.h"

namespace eng {

namespace {
GLContextAttrs g_attrs;

// Looked up for each event, not cached, because destroyInstance() frees the dispatcher along with
// the director.
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

GLView::GLView(const std::string& name, const Size& frame)
    : name_(name), frameSize_(frame), designSize_(frame) {}

GLView* GLView::create(const std::string& name) {
    GLView* v = new GLView(name, Size(768, 1024));
    v->autorelease();
    return v;
}

GLView* GLView::createWithRect(const std::string& name, const Rect& rect) {
    GLView* v = new GLView(name, rect.size);
    v->autorelease();
    return v;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    // Until a design resolution is given, the design size follows the frame, so the mapping only
    // flips y. Afterwards a frame change alters just the scale.
    if (policy_ == ResolutionPolicy::UNKNOWN) designSize_ = frameSize_;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = Size(width, height);
    policy_ = policy;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { g_attrs = attrs; }

GLContextAttrs GLView::getGLContextAttrs() { return g_attrs; }

void GLView::resetGLContextAttrs() { g_attrs = GLContextAttrs(); }

Vec2 GLView::viewToDesign(const Vec2& p) const {
    // Exact fit: each axis scales on its own. A zero frame maps everything to the origin.
    float sx = frameSize_.width > 0 ? designSize_.width / frameSize_.width : 0;
    float sy = frameSize_.height > 0 ? designSize_.height / frameSize_.height : 0;
    // Scale first, then flip y. With a 1536 x 2048 frame and a 768 x 1024 design, view point
    // (1536, 512) becomes (768, 1024 - 256) = (768, 768).
    return Vec2(p.x * sx, designSize_.height - p.y * sy);
}

Vec2 GLView::designToView(const Vec2& p) const {
    float sx = designSize_.width > 0 ? frameSize_.width / designSize_.width : 0;
    float sy = designSize_.height > 0 ? frameSize_.height / designSize_.height : 0;
    // The inverse flips before scaling, since the height subtracted from is in design points:
    // (768, 768) goes back to (1536, 512).
    return Vec2(p.x * sx, (designSize_.height - p.y) * sy);
}

void GLView::handleTouchesBegin(int id, float viewX, float viewY) {
    Vec2 view(viewX, viewY);
    // Both points travel with the event: the design point and the untouched view point.
    dispatcher()->dispatchTouch(TouchPhase::Began, id, viewToDesign(view), view);
}

void GLView::handleTouchesMove(int id, float viewX, float viewY) {
    Vec2 view(viewX, viewY);
    dispatcher()->dispatchTouch(TouchPhase::Moved, id, viewToDesign(view), view);
}

void GLView::handleTouchesEnd(int id, float viewX, float viewY) {
    Vec2 view(viewX, viewY);
    dispatcher()->dispatchTouch(TouchPhase::Ended, id, viewToDesign(view), view);
}

void GLView::handleTouchesCancel(int id, float viewX, float viewY) {
    Vec2 view(viewX, viewY);
    dispatcher()->dispatchTouch(TouchPhase::Cancelled, id, viewToDesign(view), view);
}

void GLView::handleKeyPressed(KeyCode key) { dispatcher()->dispatchKey(key, true); }

void GLView::handleKeyReleased(KeyCode key) { dispatcher()->dispatchKey(key, false); }

void GLView::handleAcceleration(double x, double y, double z, double timestamp) {
    Acceleration a;
    a.x = x;
    a.y = y;
    a.z = z;
    a.timestamp = timestamp;
    dispatcher()->dispatchAcceleration(a);
}

}  // namespace eng
