/*
 * Builds a bone's world matrix from its local pose and its parent, and reads rotation and scale
 * back from such a matrix. compose() makes the local axes, places the origin through the parent's
 * matrix, then multiplies the local axes by what the transform mode keeps of the parent's axes. A
 * root returns early, so its mode has no effect.
 */
#include "skeleton/BoneTransform.h"

#include <cmath>

namespace skel {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

float BoneTransform::rotationX() const {
    return std::atan2(c, a) / kDegToRad;
}
float BoneTransform::scaleX() const {
    return std::sqrt(a * a + c * c);
}
float BoneTransform::scaleY() const {
    return std::sqrt(b * b + d * d);
}

BoneTransform BoneTransform::compose(const BoneTransform* parent, TransformMode mode, float x,
                                     float y, float rotation, float scaleX, float scaleY,
                                     float shearX, float shearY) {
    // Local axes: x turned by rotation + shearX, y by rotation + 90 + shearY, each scaled.
    const float rx = (rotation + shearX) * kDegToRad;
    const float ry = (rotation + 90 + shearY) * kDegToRad;
    const float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
    const float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;

    BoneTransform w;
    if (!parent) {
        w.a = la, w.b = lb, w.c = lc, w.d = ld;
        w.x = x, w.y = y;
        return w;
    }
    const BoneTransform& p = *parent;
    // The position uses the parent's full axes in every mode; the mode limits only what the bone's
    // own axes inherit.
    w.x = p.a * x + p.b * y + p.x;
    w.y = p.c * x + p.d * y + p.y;

    // The part of the parent's axes that the mode lets through, applied to the local axes.
    float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
    switch (mode) {
        case TransformMode::Normal:
            break;
        case TransformMode::OnlyTranslation:
            pa = 1, pb = 0, pc = 0, pd = 1;
            break;
        case TransformMode::NoRotationOrReflection: {
            const float sx = p.scaleX(), sy = p.scaleY();
            // Lengths are never negative, so the parent's mirroring is dropped along with its
            // rotation.
            pa = sx, pb = 0, pc = 0, pd = sy;
            break;
        }
        case TransformMode::NoScale:
        case TransformMode::NoScaleOrReflection: {
            float len = p.scaleX();
            // A parent x axis of zero length has no direction; (1, 0) stands in and avoids the
            // division.
            float ux = len > 0 ? p.a / len : 1, uy = len > 0 ? p.c / len : 0;
            // A negative determinant means that the parent's axes are mirrored.
            const bool reflected = p.a * p.d - p.b * p.c < 0;
            const float flip = (mode == TransformMode::NoScale && reflected) ? -1.0f : 1.0f;
            pa = ux, pc = uy;
            // The y axis is rebuilt at a right angle to x, which also drops the parent's shear.
            // With (ux, uy) = (1, 0) it is (0, 1), or (0, -1) when flipped.
            pb = -uy * flip, pd = ux * flip;
            break;
        }
    }
    w.a = pa * la + pb * lc;
    w.b = pa * lb + pb * ld;
    w.c = pc * la + pd * lc;
    w.d = pc * lb + pd * ld;
    return w;
}

}  // namespace skel
