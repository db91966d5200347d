#pragma once

namespace eng {

enum class BlendFactor {
    ZERO,
    ONE,
    SRC_COLOR,
    ONE_MINUS_SRC_COLOR,
    SRC_ALPHA,
    ONE_MINUS_SRC_ALPHA,
    DST_ALPHA,
    ONE_MINUS_DST_ALPHA,
    DST_COLOR,
    ONE_MINUS_DST_COLOR
};

// result = src * src-factor + dst * dst-factor, per channel, alpha included.
struct BlendFunc {
    BlendFactor src = BlendFactor::ONE;
    BlendFactor dst = BlendFactor::ONE_MINUS_SRC_ALPHA;

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    // {ONE, ONE_MINUS_SRC_ALPHA}: the default for premultiplied pictures.
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    // {ONE, ZERO}: plain copy.
    static const BlendFunc DISABLE;
    // {SRC_ALPHA, ONE}.
    static const BlendFunc ADDITIVE;
};

}  // namespace eng
