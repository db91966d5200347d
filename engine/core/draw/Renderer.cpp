/*
 * Draws textured and solid quads in software into a byte buffer of four channels per pixel, which
 * the Renderer either owns or borrows. A draw call first has setUpQuad() invert the transform and
 * clip the quad to the target, then prepares a sampler, and withBlend() picks the blend type with
 * which the loops in Raster.h run. Quads without a turn take a faster rectangle path. Memory holds
 * the top row first, while drawing counts y from the bottom. Separately, a static stack of
 * non-owning pointers records the current target, with the newest on top.
 */
#include "engine/core/draw/Renderer.h"

#include "engine/base/PixelBuffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/draw/Raster.h"
#include "engine/image/Texture2D.h"

namespace eng {

namespace {

std::vector<Renderer*>& targetStack() {
    static std::vector<Renderer*> stack;
    return stack;
}

bool finite(const AffineTransform& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}

// Whether the destination factor is 1 for a source of zeros.
bool keepsDestination(BlendFactor dst) {
    return dst == BlendFactor::ONE || dst == BlendFactor::ONE_MINUS_SRC_ALPHA ||
           dst == BlendFactor::ONE_MINUS_SRC_COLOR;
}

// Draws with the blend chosen once for the whole quad.
template <class Draw>
void withBlend(BlendFunc blend, Draw&& draw) {
    if (blend == BlendFunc::ALPHA_PREMULTIPLIED)
        draw(raster::OverBlend{});
    else if (blend == BlendFunc::DISABLE)
        draw(raster::CopyBlend{});
    else
        draw(raster::GeneralBlend(blend));
}

template <bool Plain>
void drawTexels(uint8_t* px, int width, int height, const raster::Quad& q,
                const raster::TexelSampler<Plain>& texels, BlendFunc blend, bool axisAligned,
                std::vector<int>& columns) {
    // The generic lambda is compiled once per blend type, so the choice of blend and of path is
    // made here and not per pixel.
    withBlend(blend, [&](auto b) {
        if (axisAligned)
            raster::blitAxisAligned(px, width, height, q, texels, b, columns);
        else
            raster::fillQuad(px, width, height, q, texels, b);
    });
}

template <bool Plain>
raster::TexelSampler<Plain> texelSampler(const Texture2D* texture, const Rect& texRect, Color3B color,
                                         uint8_t opacity, bool flipX, bool flipY) {
    raster::TexelSampler<Plain> t;
    const float w = texRect.size.width, h = texRect.size.height;
    t.texW = texture->getPixelsWide();
    t.texH = texture->getPixelsHigh();
    const ptrdiff_t stride = ptrdiff_t(t.texW) * 4;
    // Row 0 is the top row of the picture. For a 4 × 3 texture stored bottom row first, stride is
    // 16, rowZero lies at byte 32 and rowStep is -16, so row 2 is found at byte 0.
    t.rowZero = texture->getData() + (texture->isStoredBottomUp() ? stride * (t.texH - 1) : 0);
    t.rowStep = texture->isStoredBottomUp() ? -stride : stride;
    t.left = int(std::floor(texRect.origin.x));
    t.top = int(std::floor(texRect.origin.y));
    t.cols = std::max(1, int(std::ceil(w)));
    t.rows = std::max(1, int(std::ceil(h)));
    t.w = w;
    t.h = h;
    t.flipX = flipX;
    t.flipY = flipY;
    // When true, the samplers read texels with no bounds test, so this must cover the whole
    // rounded rect.
    t.inside = t.left >= 0 && t.top >= 0 && t.left + t.cols <= t.texW && t.top + t.rows <= t.texH;
    // Tint and opacity are merged into one factor of up to 65025, which shade() divides out with a
    // single rounding. Red 200 at opacity 128 gives 25600, and a texel of 255 becomes 100.
    t.cr = color.r * opacity;
    t.cg = color.g * opacity;
    t.cb = color.b * opacity;
    t.op = opacity;
    return t;
}

}  // namespace

// Unless both sides are positive, both become 0. The buffer size is computed from width_ and
// height_, so they must be declared before own_.
Renderer::Renderer(int w, int h)
    : width_(w > 0 && h > 0 ? w : 0), height_(w > 0 && h > 0 ? h : 0),
      own_(PixelBuffers::take(size_t(width_) * size_t(height_) * 4)), store_(&own_) {}

// The store is borrowed and must outlive this object.
Renderer::Renderer(std::vector<uint8_t>& store, int w, int h)
    : width_(w > 0 && h > 0 ? w : 0), height_(w > 0 && h > 0 ? h : 0), store_(&store) {}

// A copy has its own pixels even when the other draws into a borrowed store, so store_ must point
// at the new own_.
Renderer::Renderer(const Renderer& other)
    : width_(other.width_), height_(other.height_), own_(*other.store_), store_(&own_),
      skipped_(other.skipped_), columns_(other.columns_) {}

Renderer& Renderer::operator=(const Renderer& other) {
    if (this == &other) return *this;
    // Drawn into a store, the copy goes into the store: it keeps the size it was made with.
    if (store_ == &own_ || store_->size() == other.store_->size()) {
        *store_ = *other.store_;
        width_ = other.width_;
        height_ = other.height_;
    }
    // columns_ is not copied: it is scratch that blitAxisAligned() refills before reading.
    skipped_ = other.skipped_;
    return *this;
}

Renderer::~Renderer() {
    removeCurrent(this);
    // Only own_ is handed back; a borrowed store stays with its owner.
    PixelBuffers::giveBack(own_);
}

Color4B Renderer::getPixel(int x, int rowFromTop) const {
    if (x < 0 || rowFromTop < 0 || x >= width_ || rowFromTop >= height_ || !usable())
        return Color4B();
    // For width 10, column 3 of row 2 starts at byte (2 × 10 + 3) × 4 = 92.
    const uint8_t* p = store_->data() + (size_t(rowFromTop) * size_t(width_) + size_t(x)) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Renderer::clear(const Color4F& color) {
    // NaN and infinities become 0, because clamp would let NaN through to lround, whose result is
    // then unspecified. Channels are stored as given, not multiplied by alpha as in drawSolid().
    auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    const uint8_t px[4] = {uint8_t(std::lround(unit(color.r) * 255)),
                           uint8_t(std::lround(unit(color.g) * 255)),
                           uint8_t(std::lround(unit(color.b) * 255)),
                           uint8_t(std::lround(unit(color.a) * 255))};
    if (!usable()) return;
    uint8_t* p = store_->data();
    const size_t bytes = store_->size();
    if (px[0] == px[1] && px[1] == px[2] && px[2] == px[3]) {
        std::memset(p, px[0], bytes);
        return;
    }
    // Whole words, which the compiler turns into wide stores.
    for (size_t i = 0; i < bytes; i += 4) std::memcpy(p + i, px, 4);
}

// Fills q for the raster loops; false means there is nothing to draw, and q must then not be used.
// The negated comparisons also reject a NaN size.
bool Renderer::setUpQuad(float w, float h, const AffineTransform& quadToTarget, raster::Quad& q) const {
    if (!usable() || !(w > 0) || !(h > 0) || !finite(quadToTarget)) return false;
    // The inverse in double, so that pixel centres near an edge fall on the right side.
    const double a = quadToTarget.a, b = quadToTarget.b, c = quadToTarget.c, d = quadToTarget.d;
    const double tx = quadToTarget.tx, ty = quadToTarget.ty;
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return false;
    // For a scale of 2 and a shift of 10 along x, det is 4, ia is 0.5 and itx is -5, so target x
    // 14 maps back to quad x 2.
    q = raster::Quad{d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det,
                     w, h, 0, 0, 0, 0};
    // A tiny but nonzero det can still make the quotients overflow.
    if (!std::isfinite(q.ia) || !std::isfinite(q.ib) || !std::isfinite(q.ic) || !std::isfinite(q.id) ||
        !std::isfinite(q.itx) || !std::isfinite(q.ity))
        return false;

    const Rect box = quadToTarget.apply(Rect(0, 0, w, h));
    if (!std::isfinite(box.getMinX()) || !std::isfinite(box.getMaxX()) ||
        !std::isfinite(box.getMinY()) || !std::isfinite(box.getMaxY()))
        return false;
    // Pixel x is covered when its centre x + 0.5 lies inside; take every candidate. Bounds
    // are clamped before the conversion: a far-away quad must not overflow an int.
    auto lowPixel = [](double v, int size) { return int(std::clamp(std::floor(v - 0.5), -1.0, double(size))); };
    auto highPixel = [](double v, int size) { return int(std::clamp(std::ceil(v - 0.5), -1.0, double(size))); };
    // The clamps to -1 and size leave an empty range for a quad beyond an edge: wholly to the
    // left, x1 is -1 while x0 is 0. Surplus candidates are harmless, as rowSpan() tests pixel
    // centres exactly.
    q.x0 = std::max(0, lowPixel(box.getMinX(), width_));
    q.x1 = std::min(width_ - 1, highPixel(box.getMaxX(), width_));
    q.y0 = std::max(0, lowPixel(box.getMinY(), height_));
    q.y1 = std::min(height_ - 1, highPixel(box.getMaxY(), height_));
    return q.x0 <= q.x1 && q.y0 <= q.y1;
}

void Renderer::drawTexture(const Texture2D* texture, const Rect& texRect,
                           const AffineTransform& quadToTarget, Color3B color, uint8_t opacity,
                           BlendFunc blend, bool flipX, bool flipY) {
    if (!texture || texture->isEmpty() || texture == skipped_) return;
    // Opacity scales all four channels, so a transparent sprite leaves the target as it is
    // under a blend that keeps the destination for a zero source: nothing to draw.
    if (opacity == 0 && keepsDestination(blend.dst)) return;
    const float w = texRect.size.width;
    const float h = texRect.size.height;
    raster::Quad q;
    if (!setUpQuad(w, h, quadToTarget, q)) return;
    // No turn and a rect within the texture: the rectangle blit.
    const bool axisAligned = q.ib == 0 && q.ic == 0;
    uint8_t* px = store_->data();
    // Untinted, opaque texels are copied as they are, which skips the multiplications and gives
    // the same bytes.
    if (color == Color3B::WHITE && opacity == 255) {
        const auto t = texelSampler<true>(texture, texRect, color, opacity, flipX, flipY);
        // The blit reads texture rows directly, so a rect that reaches outside the texture goes
        // through fillQuad(), where texels beyond the edge count as transparent.
        drawTexels(px, width_, height_, q, t, blend, axisAligned && t.inside, columns_);
    } else {
        const auto t = texelSampler<false>(texture, texRect, color, opacity, flipX, flipY);
        drawTexels(px, width_, height_, q, t, blend, axisAligned && t.inside, columns_);
    }
}

void Renderer::drawTexture(const Texture2D* texture, const AffineTransform& quadToTarget,
                           BlendFunc blend) {
    // Tested here because the content size is read before the other overload can check for null.
    if (!texture) return;
    drawTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), quadToTarget, Color3B::WHITE,
                255, blend, false, false);
}

void Renderer::drawSolid(const Size& size, const AffineTransform& quadToTarget, Color4B color,
                         BlendFunc blend) {
    raster::Quad q;
    if (!setUpQuad(size.width, size.height, quadToTarget, q)) return;
    // Colour is multiplied by alpha first, since OverBlend adds the source unscaled: red 200 at
    // alpha 128 is stored as 100.
    const uint8_t px4[4] = {raster::div255(color.r * color.a), raster::div255(color.g * color.a),
                            raster::div255(color.b * color.a), color.a};
    const raster::SolidSampler solid(px4);
    const bool axisAligned = q.ib == 0 && q.ic == 0;
    uint8_t* px = store_->data();
    withBlend(blend, [&](auto b) {
        if (axisAligned)
            raster::fillAxisAligned(px, width_, height_, q, solid, b);
        else
            raster::fillQuad(px, width_, height_, q, solid, b);
    });
}

Renderer* Renderer::getCurrent() {
    auto& stack = targetStack();
    return stack.empty() ? nullptr : stack.back();
}

void Renderer::pushCurrent(Renderer* target) {
    // Null pushes nothing, so a popCurrent() paired with it would take off the target below.
    if (target) targetStack().push_back(target);
}

void Renderer::popCurrent() {
    auto& stack = targetStack();
    if (!stack.empty()) stack.pop_back();
}

void Renderer::removeCurrent(const Renderer* target) {
    auto& stack = targetStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (*it == target) {
            // A reverse iterator's base() lies one past its element, so std::next(it).base() is
            // the element itself. The loop ends at once because erase invalidates the iterators.
            stack.erase(std::next(it).base());
            return;
        }
    }
}

void Renderer::resetCurrent() { targetStack().clear(); }

}  // namespace eng
