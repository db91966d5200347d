#include "engine/core/draw/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/image/Texture2D.h"

namespace eng {

namespace {

std::vector<Renderer*>& targetStack() {
    static std::vector<Renderer*> stack;
    return stack;
}

// Factor for one channel, 0..255; ch 3 is alpha, where the colour factors use alpha.
inline int factor(BlendFactor f, int ch, const int* s, const uint8_t* d) {
    switch (f) {
        case BlendFactor::ZERO: return 0;
        case BlendFactor::ONE: return 255;
        case BlendFactor::SRC_COLOR: return s[ch];
        case BlendFactor::ONE_MINUS_SRC_COLOR: return 255 - s[ch];
        case BlendFactor::SRC_ALPHA: return s[3];
        case BlendFactor::ONE_MINUS_SRC_ALPHA: return 255 - s[3];
        case BlendFactor::DST_ALPHA: return d[3];
        case BlendFactor::ONE_MINUS_DST_ALPHA: return 255 - d[3];
        case BlendFactor::DST_COLOR: return d[ch];
        case BlendFactor::ONE_MINUS_DST_COLOR: return 255 - d[ch];
    }
    return 0;
}

// round(x / 255), clamped to 255: (x + 127) * 16843010 >> 32 is exact for x < 199000,
// beyond any sum of two 8-bit products.
inline uint8_t div255(int x) {
    const uint32_t v = uint32_t((uint64_t(uint32_t(x) + 127u) * 16843010u) >> 32);
    return uint8_t(v > 255 ? 255 : v);
}

enum class Mode { Premultiplied, Copy, General };

template <Mode M>
inline void blendPixel(uint8_t* d, const int* s, BlendFunc blend) {
    if (M == Mode::Premultiplied) {
        // Opaque source replaces, clear source keeps: both exact, and common in art.
        if (s[3] == 255) {
            for (int ch = 0; ch < 4; ++ch) d[ch] = uint8_t(s[ch]);
            return;
        }
        if ((s[0] | s[1] | s[2] | s[3]) == 0) return;
        // s × 255 / 255 is s itself; only the destination term needs rounding.
        const unsigned k = 255u - unsigned(s[3]);
        for (int ch = 0; ch < 4; ++ch) {
            const unsigned t = unsigned(d[ch]) * k + 128u;
            const unsigned v = unsigned(s[ch]) + ((t + (t >> 8)) >> 8);
            d[ch] = uint8_t(v > 255u ? 255u : v);
        }
    } else if (M == Mode::Copy) {
        for (int ch = 0; ch < 4; ++ch) d[ch] = uint8_t(s[ch]);
    } else {
        int out[4];
        for (int ch = 0; ch < 4; ++ch)
            out[ch] = s[ch] * factor(blend.src, ch, s, d) + d[ch] * factor(blend.dst, ch, s, d);
        for (int ch = 0; ch < 4; ++ch) d[ch] = div255(out[ch]);
    }
}

// The pixels of a quad, found by mapping each pixel centre back into the quad's space.
// Everything the loop reads is a local copy: the target's bytes may alias anything else.
struct Quad {
    double ia, ib, ic, id, itx, ity;  // target -> quad
    double w, h;
    int x0, x1, y0, y1;               // candidate pixels, clipped to the target
};

// Narrows [xs, xe] to the pixels whose centres can satisfy 0 <= slope × (x + 0.5) + base
// < limit, with a pixel to spare on each side (the exact test is made per pixel).
inline bool narrow(double slope, double base, double limit, int& xs, int& xe) {
    if (slope == 0) return base >= 0 && base < limit;
    double a = (0 - base) / slope - 0.5, b = (limit - base) / slope - 0.5;
    if (a > b) std::swap(a, b);
    if (!(b >= xs - 1.0) || !(a <= xe + 1.0)) return false;
    // Clamped before the conversion, so that a nearly flat slope cannot overflow an int.
    a = std::max(a, double(xs));
    b = std::min(b, double(xe));
    xs = std::max(xs, int(std::floor(a)) - 1);
    xe = std::min(xe, int(std::ceil(b)) + 1);
    return xs <= xe;
}

template <Mode M, class Sampler>
void rasterize(uint8_t* pixels, int width, int height, const Quad q, const Sampler sample,
               const BlendFunc blend) {
    int s[4];
    for (int y = q.y0; y <= q.y1; ++y) {
        const double cy = y + 0.5;
        const double ur = q.ic * cy + q.itx;
        const double vr = q.id * cy + q.ity;
        int xs = q.x0, xe = q.x1;
        if (!narrow(q.ia, ur, q.w, xs, xe) || !narrow(q.ib, vr, q.h, xs, xe)) continue;
        uint8_t* row = pixels + size_t(height - 1 - y) * size_t(width) * 4;
        for (int x = xs; x <= xe; ++x) {
            const double cx = x + 0.5;
            const double u = q.ia * cx + ur;
            const double v = q.ib * cx + vr;
            if (u < 0 || v < 0 || u >= q.w || v >= q.h) continue;
            sample(u, v, s);
            blendPixel<M>(row + size_t(x) * 4, s, blend);
        }
    }
}

struct TextureSampler {
    const uint8_t* data;
    int texW, texH, left, top, cols, rows;
    double w, h;
    bool flipX, flipY, plain;
    bool inside;  // the rect lies within the texture: no texel needs a bounds test
    int cr, cg, cb, op;

    void operator()(double u, double v, int* s) const {
        // Local v runs up from the bottom; texture rows run down from the top.
        int col = int(flipX ? w - u : u);
        int row = int(flipY ? v : h - v);
        col = std::clamp(col, 0, cols - 1) + left;
        row = std::clamp(row, 0, rows - 1) + top;
        if (!inside && (col < 0 || row < 0 || col >= texW || row >= texH)) {
            s[0] = s[1] = s[2] = s[3] = 0;
            return;
        }
        const uint8_t* t = data + (size_t(row) * size_t(texW) + size_t(col)) * 4;
        if (plain) {
            s[0] = t[0], s[1] = t[1], s[2] = t[2], s[3] = t[3];
            return;
        }
        s[0] = int((unsigned(t[0]) * unsigned(cr) + 32512u) / 65025u);
        s[1] = int((unsigned(t[1]) * unsigned(cg) + 32512u) / 65025u);
        s[2] = int((unsigned(t[2]) * unsigned(cb) + 32512u) / 65025u);
        s[3] = div255(t[3] * op);
    }
};

struct SolidSampler {
    int px[4];
    void operator()(double, double, int* s) const { std::copy(px, px + 4, s); }
};

bool finite(const AffineTransform& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}

}  // namespace

Renderer::Renderer(int w, int h)
    : width_(w > 0 && h > 0 ? w : 0), height_(w > 0 && h > 0 ? h : 0),
      pixels_(size_t(width_) * size_t(height_) * 4, 0) {}

Renderer::~Renderer() { removeCurrent(this); }

Color4B Renderer::getPixel(int x, int rowFromTop) const {
    if (x < 0 || rowFromTop < 0 || x >= width_ || rowFromTop >= height_) return Color4B();
    const uint8_t* p = pixels_.data() + (size_t(rowFromTop) * size_t(width_) + size_t(x)) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Renderer::clear(const Color4F& color) {
    auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    const uint8_t px[4] = {uint8_t(std::lround(unit(color.r) * 255)),
                           uint8_t(std::lround(unit(color.g) * 255)),
                           uint8_t(std::lround(unit(color.b) * 255)),
                           uint8_t(std::lround(unit(color.a) * 255))};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + i);
}

template <class Sampler>
void Renderer::fillQuad(float w, float h, const AffineTransform& quadToTarget, BlendFunc blend,
                        Sampler&& sample) {
    if (pixels_.empty() || !(w > 0) || !(h > 0) || !finite(quadToTarget)) return;
    // The inverse in double, so that pixel centres near an edge fall on the right side.
    const double a = quadToTarget.a, b = quadToTarget.b, c = quadToTarget.c, d = quadToTarget.d;
    const double tx = quadToTarget.tx, ty = quadToTarget.ty;
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return;
    Quad q{d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det,
           w, h, 0, 0, 0, 0};
    if (!std::isfinite(q.ia) || !std::isfinite(q.ib) || !std::isfinite(q.ic) || !std::isfinite(q.id) ||
        !std::isfinite(q.itx) || !std::isfinite(q.ity))
        return;

    const Rect box = quadToTarget.apply(Rect(0, 0, w, h));
    if (!std::isfinite(box.getMinX()) || !std::isfinite(box.getMaxX()) ||
        !std::isfinite(box.getMinY()) || !std::isfinite(box.getMaxY()))
        return;
    // Pixel x is covered when its centre x + 0.5 lies inside; take every candidate. Bounds
    // are clamped before the conversion: a far-away quad must not overflow an int.
    auto lowPixel = [](double v, int size) { return int(std::clamp(std::floor(v - 0.5), -1.0, double(size))); };
    auto highPixel = [](double v, int size) { return int(std::clamp(std::ceil(v - 0.5), -1.0, double(size))); };
    q.x0 = std::max(0, lowPixel(box.getMinX(), width_));
    q.x1 = std::min(width_ - 1, highPixel(box.getMaxX(), width_));
    q.y0 = std::max(0, lowPixel(box.getMinY(), height_));
    q.y1 = std::min(height_ - 1, highPixel(box.getMaxY(), height_));
    if (q.x0 > q.x1 || q.y0 > q.y1) return;

    uint8_t* px = pixels_.data();
    if (blend == BlendFunc::ALPHA_PREMULTIPLIED)
        rasterize<Mode::Premultiplied>(px, width_, height_, q, sample, blend);
    else if (blend == BlendFunc::DISABLE)
        rasterize<Mode::Copy>(px, width_, height_, q, sample, blend);
    else
        rasterize<Mode::General>(px, width_, height_, q, sample, blend);
}

void Renderer::drawTexture(const Texture2D* texture, const Rect& texRect,
                           const AffineTransform& quadToTarget, Color3B color, uint8_t opacity,
                           BlendFunc blend, bool flipX, bool flipY) {
    if (!texture || texture->isEmpty() || texture == skipped_) return;
    const float w = texRect.size.width;
    const float h = texRect.size.height;
    if (!(w > 0) || !(h > 0)) return;
    TextureSampler sampler;
    sampler.data = texture->getData();
    sampler.texW = texture->getPixelsWide();
    sampler.texH = texture->getPixelsHigh();
    sampler.left = int(std::floor(texRect.origin.x));
    sampler.top = int(std::floor(texRect.origin.y));
    sampler.cols = std::max(1, int(std::ceil(w)));
    sampler.rows = std::max(1, int(std::ceil(h)));
    sampler.w = w;
    sampler.h = h;
    sampler.flipX = flipX;
    sampler.flipY = flipY;
    sampler.plain = color == Color3B::WHITE && opacity == 255;
    sampler.inside = sampler.left >= 0 && sampler.top >= 0 && sampler.left + sampler.cols <= sampler.texW &&
                     sampler.top + sampler.rows <= sampler.texH;
    sampler.cr = color.r * opacity;
    sampler.cg = color.g * opacity;
    sampler.cb = color.b * opacity;
    sampler.op = opacity;
    fillQuad(w, h, quadToTarget, blend, sampler);
}

void Renderer::drawTexture(const Texture2D* texture, const AffineTransform& quadToTarget,
                           BlendFunc blend) {
    if (!texture) return;
    drawTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), quadToTarget, Color3B::WHITE,
                255, blend, false, false);
}

void Renderer::drawSolid(const Size& size, const AffineTransform& quadToTarget, Color4B color,
                         BlendFunc blend) {
    const SolidSampler sampler{{div255(color.r * color.a), div255(color.g * color.a),
                                div255(color.b * color.a), color.a}};
    fillQuad(size.width, size.height, quadToTarget, blend, sampler);
}

Renderer* Renderer::getCurrent() {
    auto& stack = targetStack();
    return stack.empty() ? nullptr : stack.back();
}

void Renderer::pushCurrent(Renderer* target) {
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
            stack.erase(std::next(it).base());
            return;
        }
    }
}

void Renderer::resetCurrent() { targetStack().clear(); }

}  // namespace eng
