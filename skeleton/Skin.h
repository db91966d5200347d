#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skeleton/Attachment.h"

namespace skel {

// A named set of attachments, each for one slot under a name.
class Skin {
public:
    explicit Skin(std::string name);

    const std::string& getName() const { return name_; }
    // Takes ownership; a second attachment under the same slot and name replaces the first.
    void addAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> a);
    // Null when the skin has none under that slot and name.
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    // Every (slot, name, attachment) in slot then name order.
    std::vector<std::pair<std::pair<int, std::string>, Attachment*>> getAttachments() const;
    size_t size() const { return attachments_.size(); }

private:
    std::string name_;
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> attachments_;
};

}  // namespace skel
