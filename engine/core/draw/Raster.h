#pragma once

// The rasterizer's inner loops, for Renderer.cpp only. A quad's pixels are found row by
// row: along a row the quad-space coordinates of pixel centres are monotonic, so the
// covered pixels form one span whose ends are found with the exact per-pixel test; the
// pixels inside it need no test. The source pixels of a span are gathered first and then
// blended as a run, four at a time where the CPU allows it. Blends and samplers are small
// value types chosen once per draw: nothing in a loop dispatches on a blend factor or
// calls through a pointer.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/BlendFunc.h"

namespace eng::raster {

// round(x / 255), clamped to 255: (x + 127) * 16843010 >> 32 is exact for x < 199000,
// beyond any sum of two 8-bit products.
inline uint8_t div255(int x) {
    const uint32_t v = uint32_t((uint64_t(uint32_t(x) + 127u) * 16843010u) >> 32);
    return uint8_t(v > 255 ? 255 : v);
}

inline bool clearPixel(const uint8_t* s) { return (s[0] | s[1] | s[2] | s[3]) == 0; }

// Pixels gathered before they are blended.
constexpr int kChunk = 256;

// {ONE, ONE_MINUS_SRC_ALPHA}, the default.
struct OverBlend {
    static void pixel(uint8_t* d, const uint8_t* s) {
        // Opaque source replaces, clear source keeps: both exact, and common in art.
        if (s[3] == 255) {
            std::memcpy(d, s, 4);
            return;
        }
        if (clearPixel(s)) return;
        // s × 255 / 255 is s itself; only the destination term needs rounding.
        const unsigned k = 255u - unsigned(s[3]);
        for (int ch = 0; ch < 4; ++ch) {
            const unsigned t = unsigned(d[ch]) * k + 128u;
            const unsigned v = unsigned(s[ch]) + ((t + (t >> 8)) >> 8);
            d[ch] = uint8_t(v > 255u ? 255u : v);
        }
    }

    // n source pixels over n destination pixels.
    void span(uint8_t* d, const uint8_t* s, int n) const {
        int i = 0;
#if defined(__SSE2__)
        // The same arithmetic in 16-bit lanes, two pixels to a register; every step stays
        // below 65536, and the final pack saturates where the scalar code clamps.
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
        const __m128i k255 = _mm_set1_epi16(255), k128 = _mm_set1_epi16(128);
        for (; i + 4 <= n; i += 4) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(sv, zero)) == 0xFFFF) continue;  // all clear
            __m128i* dp = reinterpret_cast<__m128i*>(d + i * 4);
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(sv, alphaBytes), alphaBytes)) == 0xFFFF) {
                _mm_storeu_si128(dp, sv);  // all opaque
                continue;
            }
            const __m128i dv = _mm_loadu_si128(dp);
            auto half = [&](__m128i s16, __m128i d16) {
                const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
                __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(k255, a)), k128);
                t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
                return _mm_add_epi16(s16, t);
            };
            const __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
            const __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
            _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < n; ++i) pixel(d + i * 4, s + i * 4);
    }
};

// {ONE, ZERO}.
struct CopyBlend {
    void span(uint8_t* d, const uint8_t* s, int n) const { std::memcpy(d, s, size_t(n) * 4); }
};

// Any other pair, per channel; ch 3 is alpha, where the colour factors use alpha.
struct GeneralBlend {
    BlendFunc func;
    // The destination factor is 1 for a clear source, so a clear source changes nothing.
    bool clearKeeps;
#if defined(__SSE2__)
    // A factor in 16-bit lanes is (what it takes: the source, its alpha, the destination,
    // its alpha, or none) XOR invert, and 255 XOR x is 255 − x: masks of all ones or zeros,
    // set once, so that the loop has no choice to make.
    struct Pick {
        __m128i s, sa, d, da, invert;
    };
    Pick src, dst;
#endif

    explicit GeneralBlend(BlendFunc f)
        : func(f),
          clearKeeps(f.dst == BlendFactor::ONE || f.dst == BlendFactor::ONE_MINUS_SRC_ALPHA ||
                     f.dst == BlendFactor::ONE_MINUS_SRC_COLOR) {
#if defined(__SSE2__)
        src = pick(f.src);
        dst = pick(f.dst);
#endif
    }

    static int factor(BlendFactor f, int ch, const uint8_t* s, const uint8_t* d) {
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

    void pixel(uint8_t* d, const uint8_t* s) const {
        if (clearKeeps && clearPixel(s)) return;
        int out[4];
        for (int ch = 0; ch < 4; ++ch)
            out[ch] = s[ch] * factor(func.src, ch, s, d) + d[ch] * factor(func.dst, ch, s, d);
        for (int ch = 0; ch < 4; ++ch) d[ch] = div255(out[ch]);
    }

#if defined(__SSE2__)
    static Pick pick(BlendFactor f) {
        const __m128i all = _mm_set1_epi16(-1), none = _mm_setzero_si128();
        const __m128i invert = _mm_set1_epi16(255);
        Pick p{none, none, none, none, none};
        switch (f) {
            case BlendFactor::ZERO: break;
            case BlendFactor::ONE: p.invert = invert; break;
            case BlendFactor::SRC_COLOR: p.s = all; break;
            case BlendFactor::ONE_MINUS_SRC_COLOR: p.s = all, p.invert = invert; break;
            case BlendFactor::SRC_ALPHA: p.sa = all; break;
            case BlendFactor::ONE_MINUS_SRC_ALPHA: p.sa = all, p.invert = invert; break;
            case BlendFactor::DST_ALPHA: p.da = all; break;
            case BlendFactor::ONE_MINUS_DST_ALPHA: p.da = all, p.invert = invert; break;
            case BlendFactor::DST_COLOR: p.d = all; break;
            case BlendFactor::ONE_MINUS_DST_COLOR: p.d = all, p.invert = invert; break;
        }
        return p;
    }

    static __m128i factorOf(const Pick& p, __m128i s, __m128i sa, __m128i d, __m128i da) {
        const __m128i taken = _mm_or_si128(_mm_or_si128(_mm_and_si128(s, p.s), _mm_and_si128(sa, p.sa)),
                                           _mm_or_si128(_mm_and_si128(d, p.d), _mm_and_si128(da, p.da)));
        return _mm_xor_si128(taken, p.invert);
    }

    // Two pixels in 16-bit lanes: src × sf + dst × df in 32-bit lanes (at most 130050),
    // then rounded over 255 as div255 does: (t + (t >> 8)) >> 8 with t = x + 128 is exact
    // up to there, and the packs clamp to 255.
    __m128i twoPixels(__m128i s, __m128i d) const {
        const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i da = _mm_shufflehi_epi16(_mm_shufflelo_epi16(d, 0xFF), 0xFF);
        const __m128i fs = factorOf(src, s, sa, d, da), fd = factorOf(dst, s, sa, d, da);
        const __m128i k128 = _mm_set1_epi32(128);
        auto rounded = [&](__m128i x) {
            const __m128i t = _mm_add_epi32(x, k128);
            return _mm_srli_epi32(_mm_add_epi32(t, _mm_srli_epi32(t, 8)), 8);
        };
        const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi16(s, d), _mm_unpacklo_epi16(fs, fd));
        const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi16(s, d), _mm_unpackhi_epi16(fs, fd));
        return _mm_packs_epi32(rounded(lo), rounded(hi));
    }
#endif

    void span(uint8_t* d, const uint8_t* s, int n) const {
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; i + 4 <= n; i += 4) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
            if (clearKeeps && _mm_movemask_epi8(_mm_cmpeq_epi8(sv, zero)) == 0xFFFF) continue;
            __m128i* dp = reinterpret_cast<__m128i*>(d + i * 4);
            const __m128i dv = _mm_loadu_si128(dp);
            const __m128i lo = twoPixels(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
            const __m128i hi = twoPixels(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
            _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < n; ++i) pixel(d + i * 4, s + i * 4);
    }
};

// A quad's inverse transform (target -> quad space) and its candidate pixels, clipped to
// the target. Everything the loops read is a local copy: the target's bytes may alias
// anything else.
struct Quad {
    double ia, ib, ic, id, itx, ity;
    double w, h;
    int x0, x1, y0, y1;
};

// Narrows [xs, xe] to the pixels whose centres can satisfy 0 <= slope × (x + 0.5) + base
// < limit, with a pixel to spare on each side (the exact test is made at the ends).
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

// Where one row meets the quad: u, v = ia × cx + ur, ib × cx + vr at a pixel centre cx.
struct Row {
    double ur = 0, vr = 0;
    int xs = 0, xe = -1;
};

inline bool covers(const Quad& q, const Row& r, int x) {
    const double cx = x + 0.5;
    const double u = q.ia * cx + r.ur;
    const double v = q.ib * cx + r.vr;
    return !(u < 0 || v < 0 || u >= q.w || v >= q.h);
}

// The covered pixels of row y, exactly those whose centres pass the per-pixel test: u and
// v are monotonic in x (products and sums round monotonically), so they form one span.
inline bool rowSpan(const Quad& q, int y, Row& r) {
    const double cy = y + 0.5;
    r.ur = q.ic * cy + q.itx;
    r.vr = q.id * cy + q.ity;
    r.xs = q.x0;
    r.xe = q.x1;
    if (!narrow(q.ia, r.ur, q.w, r.xs, r.xe) || !narrow(q.ib, r.vr, q.h, r.xs, r.xe)) return false;
    while (r.xs <= r.xe && !covers(q, r, r.xs)) ++r.xs;
    while (r.xe >= r.xs && !covers(q, r, r.xe)) --r.xe;
    return r.xs <= r.xe;
}

// Nearest texel of a texture rect: local (u, v) with v up from the bottom, texture rows
// down from the top. Plain: untinted and opaque, the texel as it is.
template <bool Plain>
struct TexelSampler {
    // Texture row r lies at rowZero + r × rowStep: a texture stored bottom row first walks
    // back from its last row.
    const uint8_t* rowZero;
    ptrdiff_t rowStep;
    int texW, texH, left, top, cols, rows;
    double w, h;
    bool flipX, flipY;
    bool inside;  // the rect lies within the texture: no texel needs a bounds test
    int cr, cg, cb, op;

    int column(double u) const { return std::clamp(int(flipX ? w - u : u), 0, cols - 1) + left; }
    int row(double v) const { return std::clamp(int(flipY ? v : h - v), 0, rows - 1) + top; }

    // The source pixel of texel t into out.
    void shade(const uint8_t* t, uint8_t* out) const {
        if (Plain) {
            std::memcpy(out, t, 4);
            return;
        }
        out[0] = uint8_t((unsigned(t[0]) * unsigned(cr) + 32512u) / 65025u);
        out[1] = uint8_t((unsigned(t[1]) * unsigned(cg) + 32512u) / 65025u);
        out[2] = uint8_t((unsigned(t[2]) * unsigned(cb) + 32512u) / 65025u);
        out[3] = div255(t[3] * op);
    }
    void texel(int col, int row, uint8_t* out) const {
        if (!inside && (col < 0 || row < 0 || col >= texW || row >= texH)) {
            std::memset(out, 0, 4);
            return;
        }
        shade(texelRow(row) + size_t(col) * 4, out);
    }
    const uint8_t* texelRow(int row) const { return rowZero + ptrdiff_t(row) * rowStep; }

    // The source pixels of n pixels of a row from x on, into buf; returns buf.
    const uint8_t* gather(const Quad& q, const Row& r, int x, int n, uint8_t* buf) const {
        if (!inside) {
            double cx = x + 0.5;
            for (int i = 0; i < n; ++i, cx += 1) texel(column(q.ia * cx + r.ur), row(q.ib * cx + r.vr), buf + i * 4);
            return buf;
        }
        // The common case with the choices taken out of the loop.
        if (flipX)
            return flipY ? gatherInside<true, true>(q, r, x, n, buf) : gatherInside<true, false>(q, r, x, n, buf);
        return flipY ? gatherInside<false, true>(q, r, x, n, buf) : gatherInside<false, false>(q, r, x, n, buf);
    }

    template <bool FlipX, bool FlipY>
    const uint8_t* gatherInside(const Quad& q, const Row& r, int x, int n, uint8_t* buf) const {
        const uint8_t* const texels = rowZero;
        const ptrdiff_t stride = rowStep;
        const double ia = q.ia, ib = q.ib, ur = r.ur, vr = r.vr, fw = w, fh = h;
        const int lastCol = cols - 1, lastRow = rows - 1, l = left, t = top;
        double cx = x + 0.5;
        for (int i = 0; i < n; ++i, cx += 1) {
            const double u = ia * cx + ur, v = ib * cx + vr;
            const int col = std::clamp(int(FlipX ? fw - u : u), 0, lastCol) + l;
            const int row = std::clamp(int(FlipY ? v : fh - v), 0, lastRow) + t;
            shade(texels + ptrdiff_t(row) * stride + ptrdiff_t(col) * 4, buf + i * 4);
        }
        return buf;
    }
};

// One colour, as up to kChunk pixels in a row.
struct SolidSampler {
    uint8_t run[kChunk * 4];

    explicit SolidSampler(const uint8_t px[4]) {
        for (int i = 0; i < kChunk; ++i) std::memcpy(run + i * 4, px, 4);
    }
    const uint8_t* gather(const Quad&, const Row&, int, int, uint8_t*) const { return run; }
};

inline uint8_t* rowAt(uint8_t* pixels, int width, int height, int y) {
    return pixels + size_t(height - 1 - y) * size_t(width) * 4;
}

// Any quad: each covered pixel centre mapped back into the quad and sampled there.
template <class Blend, class Sampler>
void fillQuad(uint8_t* pixels, int width, int height, const Quad q, const Sampler& sample,
              const Blend blend) {
    uint8_t buf[kChunk * 4];
    Row r;
    for (int y = q.y0; y <= q.y1; ++y) {
        if (!rowSpan(q, y, r)) continue;
        uint8_t* d = rowAt(pixels, width, height, y);
        for (int x = r.xs; x <= r.xe; x += kChunk) {
            const int n = std::min(kChunk, r.xe - x + 1);
            blend.span(d + size_t(x) * 4, sample.gather(q, r, x, n, buf), n);
        }
    }
}

// The covered rows of a quad whose edges run along the axes (any scale or mirror, no
// turn): u depends on x alone and v on y alone, so the covered pixels are a rectangle,
// columns [r.xs, r.xe] of rows [ys, ye]. False when nothing is covered.
inline bool axisRect(const Quad& q, Row& r, int& ys, int& ye) {
    ys = q.y0;
    while (ys <= q.y1 && !rowSpan(q, ys, r)) ++ys;
    ye = ys;
    // v is monotonic in y: the covered rows are consecutive.
    while (ye + 1 <= q.y1) {
        const double v = q.id * (ye + 1.5) + q.ity;
        if (v < 0 || v >= q.h) break;
        ++ye;
    }
    return ys <= q.y1;
}

// A texture on such a quad: every column's texel is found once (`columns` is scratch),
// and where texels follow one another the texture row is blended as it is.
template <class Blend, bool Plain>
void blitAxisAligned(uint8_t* pixels, int width, int height, const Quad q,
                     const TexelSampler<Plain>& t, const Blend blend, std::vector<int>& columns) {
    Row r;
    int ys, ye;
    if (!axisRect(q, r, ys, ye)) return;
    const int xs = r.xs, n = r.xe - r.xs + 1;
    columns.resize(size_t(n));
    bool unit = Plain;
    for (int i = 0; i < n; ++i) {
        columns[size_t(i)] = t.column(q.ia * (xs + i + 0.5) + r.ur);
        if (i > 0 && columns[size_t(i)] != columns[size_t(i - 1)] + 1) unit = false;
    }
    uint8_t buf[kChunk * 4];
    for (int y = ys; y <= ye; ++y) {
        const uint8_t* src = t.texelRow(t.row(q.id * (y + 0.5) + q.ity));
        uint8_t* d = rowAt(pixels, width, height, y) + size_t(xs) * 4;
        if (unit) {
            blend.span(d, src + size_t(columns[0]) * 4, n);
            continue;
        }
        for (int i = 0; i < n; i += kChunk) {
            const int m = std::min(kChunk, n - i);
            for (int j = 0; j < m; ++j) t.shade(src + size_t(columns[size_t(i + j)]) * 4, buf + j * 4);
            blend.span(d + size_t(i) * 4, buf, m);
        }
    }
}

// A solid colour on such a quad.
template <class Blend>
void fillAxisAligned(uint8_t* pixels, int width, int height, const Quad q, const SolidSampler& solid,
                     const Blend blend) {
    Row r;
    int ys, ye;
    if (!axisRect(q, r, ys, ye)) return;
    for (int y = ys; y <= ye; ++y) {
        uint8_t* d = rowAt(pixels, width, height, y) + size_t(r.xs) * 4;
        for (int x = r.xs; x <= r.xe; x += kChunk, d += size_t(kChunk) * 4)
            blend.span(d, solid.run, std::min(kChunk, r.xe - x + 1));
    }
}

}  // namespace eng::raster
