#pragma once

namespace skel {

// How a timeline moves from one key to the next: straight, held until the next key, or
// along a cubic Bézier from (0, 0) to (1, 1) with two control points.
class Curve {
public:
    enum class Kind { Linear, Stepped, Bezier };

    static Curve linear() { return Curve(); }
    static Curve stepped();
    // Control points (cx1, cy1) and (cx2, cy2); x values are clamped to 0..1.
    static Curve bezier(float cx1, float cy1, float cx2, float cy2);

    Kind getKind() const { return kind_; }
    // Maps the time fraction between two keys (0..1) to the value fraction.
    float apply(float percent) const;

private:
    Kind kind_ = Kind::Linear;
    float cx1_ = 0, cy1_ = 0, cx2_ = 1, cy2_ = 1;
};

}  // namespace skel
