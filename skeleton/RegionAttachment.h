#pragma once

#include <array>
#include <string>

#include "engine/base/Geometry.h"
#include "skeleton/Attachment.h"
#include "skeleton/BoneTransform.h"
#include "skeleton/SlotColor.h"

namespace skel {

struct AtlasRegion;

// A textured rectangle placed in its bone's space: centred on (x, y), turned by
// `rotation` degrees and scaled, `width` by `height` before scaling.
class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(std::string name);

    // The atlas region name (defaults to the attachment's name).
    std::string path;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
    SlotColor color;
    // The atlas region it was matched with; not owned, null when read without an atlas.
    const AtlasRegion* region = nullptr;

    // The four corners in bone space: bottom-left, bottom-right, top-right, top-left.
    std::array<eng::Vec2, 4> localCorners() const;
    // The four corners in skeleton space under a bone's world transform.
    std::array<eng::Vec2, 4> worldCorners(const BoneTransform& bone) const;
};

}  // namespace skel
