#pragma once

namespace skel {

// RGBA with each channel in 0..1, as the files store slot and attachment tints.
struct SlotColor {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr SlotColor() = default;
    constexpr SlotColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const SlotColor& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    bool operator!=(const SlotColor& o) const { return !(*this == o); }
};

}  // namespace skel
