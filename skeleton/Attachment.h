#pragma once

#include <string>

namespace skel {

enum class AttachmentType { Region, BoundingBox, Mesh, LinkedMesh, Path, Point, Clipping };

// Something a slot can show. Only regions have geometry here; the other kinds are kept
// by name and type so that slots and timelines can refer to them.
class Attachment {
public:
    Attachment(std::string name, AttachmentType type);
    virtual ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    // The name the skin and the slots know it by.
    const std::string& getName() const { return name_; }
    AttachmentType getType() const { return type_; }

private:
    std::string name_;
    AttachmentType type_;
};

}  // namespace skel
