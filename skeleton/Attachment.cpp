/*
 * Stores an attachment's name and type, and defines the virtual destructor.
 */
#include "skeleton/Attachment.h"

#include <utility>

namespace skel {

Attachment::Attachment(std::string name, AttachmentType type)
    : name_(std::move(name)), type_(type) {}

Attachment::~Attachment() = default;

}  // namespace skel
