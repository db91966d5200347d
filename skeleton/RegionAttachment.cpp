/*
 * Computes where a region's rectangle ends up: the corners are scaled about the centre, turned,
 * shifted to (x, y), and then carried through the bone's transform for skeleton space. Nothing is
 * cached, so a changed field shows in the next call.
 */
#include "skeleton/RegionAttachment.h"

#include <cmath>
#include <utility>

namespace skel {

RegionAttachment::RegionAttachment(std::string name)
    : Attachment(std::move(name), AttachmentType::Region) {}

std::array<eng::Vec2, 4> RegionAttachment::localCorners() const {
    const float hw = width * scaleX / 2, hh = height * scaleY / 2;
    const float r = rotation * 3.14159265358979323846f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    const eng::Vec2 offsets[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    std::array<eng::Vec2, 4> out;
    for (int i = 0; i < 4; ++i) {
        const eng::Vec2& o = offsets[i];
        // A 10 by 4 region at the origin turned 90 degrees moves its corner (-5, -2) to about (2,
        // -5).
        out[i] = {x + o.x * cs - o.y * sn, y + o.x * sn + o.y * cs};
    }
    return out;
}

std::array<eng::Vec2, 4> RegionAttachment::worldCorners(const BoneTransform& bone) const {
    std::array<eng::Vec2, 4> out = localCorners();
    for (eng::Vec2& p : out) p = bone.apply(p);
    return out;
}

}  // namespace skel
