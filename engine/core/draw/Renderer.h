#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/BlendFunc.h"

namespace eng {

class Texture2D;
namespace raster {
struct Quad;
}

// A software drawing target: RGBA8 premultiplied, row 0 at the top of the picture, while
// drawing coordinates have their origin at the bottom-left, y up, one unit per pixel.
// A pixel is drawn when its centre falls inside the quad; sampling is nearest.
// Every draw blends result = src × sf + dst × df on all four channels.
class Renderer {
public:
    // A transparent target; negative sizes are taken as 0.
    Renderer(int w, int h);
    // A target that draws into `store`, owned by the caller (a render texture's texture),
    // which must outlive it and hold 4 × w × h bytes, row 0 at the top, as they are. While
    // the store has another size nothing is drawn.
    Renderer(std::vector<uint8_t>& store, int w, int h);
    // Leaves the stack of current targets if it is still on it.
    ~Renderer();
    // Copies the pixels into a target of its own; a copy is never a current target.
    Renderer(const Renderer& other);
    Renderer& operator=(const Renderer& other);

    // Size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // Owned by the renderer or its store; 4 × w × h bytes, row 0 at the top. nullptr when
    // 0 × 0.
    const uint8_t* getData() const { return usable() ? store_->data() : nullptr; }
    uint8_t* getMutableData() { return usable() ? store_->data() : nullptr; }
    // The same bytes as getData().
    const std::vector<uint8_t>& pixels() const { return *store_; }
    // Premultiplied pixel at (x, row from the top); transparent outside the target.
    Color4B getPixel(int x, int rowFromTop) const;
    // Premultiplied pixel at drawing coordinates (x, y from the bottom).
    Color4B getPixelAt(int x, int yFromBottom) const { return getPixel(x, height_ - 1 - yFromBottom); }

    // Fills every pixel with the components (0..1, clamped) as they are, like a GL clear:
    // they are taken as premultiplied.
    void clear(const Color4F& color);

    // Draws texRect (in texture pixels, origin at the picture's top-left, y down) as a
    // quad whose local space runs from (0,0) bottom-left to the rect's size, mapped by
    // quadToTarget. Colour multiplies RGB; opacity scales all four channels. A null,
    // empty or skipped texture draws nothing.
    void drawTexture(const Texture2D* texture, const Rect& texRectInPixels,
                     const AffineTransform& quadToTarget, Color3B color, uint8_t opacity,
                     BlendFunc blend, bool flipX, bool flipY);
    // The whole texture, untinted.
    void drawTexture(const Texture2D* texture, const AffineTransform& quadToTarget,
                     BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED);
    // A solid rectangle (0,0)-(size) under quadToTarget; colour in straight alpha.
    void drawSolid(const Size& size, const AffineTransform& quadToTarget, Color4B color,
                   BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED);

    // The texture being drawn into (a render texture's own), skipped when met; not owned.
    void setSkippedTexture(const Texture2D* texture) { skipped_ = texture; }
    const Texture2D* getSkippedTexture() const { return skipped_; }

    // The target that a no-argument Node::visit() draws into: the innermost one pushed
    // (render textures push theirs between begin and end). Not owned; nullptr when none.
    static Renderer* getCurrent();
    static void pushCurrent(Renderer* target);
    // Pops the innermost target; harmless when none is pushed.
    static void popCurrent();
    // Takes a given target off the stack wherever it is (ends out of order).
    static void removeCurrent(const Renderer* target);
    // Forgets every pushed target (a new director, a new test).
    static void resetCurrent();

private:
    // The inverse of quadToTarget and the candidate pixels; false when nothing can show.
    bool setUpQuad(float w, float h, const AffineTransform& quadToTarget, raster::Quad& q) const;

    // Pixels to draw on: a non-empty store of the size the target was made with.
    bool usable() const {
        return !store_->empty() && store_->size() == size_t(width_) * size_t(height_) * 4;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> own_;     // the pixels, unless they live in a store
    std::vector<uint8_t>* store_;  // &own_, or the store drawn into; never null
    const Texture2D* skipped_ = nullptr;
    std::vector<int> columns_;  // scratch for the rasterizer
};

}  // namespace eng
