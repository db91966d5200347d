/*
 * Stores attachments in a map keyed by slot index and name together, so one name can serve several
 * slots. The map owns them and callers get plain pointers.
 */
#include "skeleton/Skin.h"

namespace skel {

Skin::Skin(std::string name) : name_(std::move(name)) {}

void Skin::addAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> a) {
    attachments_[{slotIndex, name}] = std::move(a);
}

Attachment* Skin::getAttachment(int slotIndex, const std::string& name) const {
    // Uses find, since operator[] would insert an empty entry on a miss.
    auto it = attachments_.find({slotIndex, name});
    return it == attachments_.end() ? nullptr : it->second.get();
}

std::vector<std::pair<std::pair<int, std::string>, Attachment*>> Skin::getAttachments() const {
    std::vector<std::pair<std::pair<int, std::string>, Attachment*>> out;
    out.reserve(attachments_.size());
    for (const auto& kv : attachments_) out.emplace_back(kv.first, kv.second.get());
    return out;
}

}  // namespace skel
