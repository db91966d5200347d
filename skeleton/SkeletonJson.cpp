/*
 * Turns skeleton JSON into a SkeletonData in one pass, resolving names to indices as it goes. The
 * public readers obtain the text, hand it to read(), and log the reason if it gives null. Inside
 * read() the sections run in a fixed order, because slots look up bones and skins look up slots
 * already stored in the shared Contents. Helpers report bad input by throwing; read() turns that
 * into an error string and releases the half-built object.
 */
#include "skeleton/SkeletonJson.h"

#include <exception>
#include <new>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "skeleton/JsonAnimations.h"
#include "skeleton/JsonFields.h"
#include "skeleton/RegionAttachment.h"

namespace skel {

using namespace jsonfields;

namespace {

using Contents = SkeletonData::Contents;

// A "transform" string wins outright, and the two older flags are looked at only when it is
// absent. For example, inheritRotation false with inheritScale left out gives
// NoRotationOrReflection.
TransformMode transformMode(const Json& bone) {
    const Json* mode = member(bone, "transform");
    if (mode) {
        if (!mode->is_string()) throw JsonFieldError("\"transform\" is not a string");
        const std::string m = mode->get<std::string>();
        if (m == "onlyTranslation") return TransformMode::OnlyTranslation;
        if (m == "noRotationOrReflection") return TransformMode::NoRotationOrReflection;
        if (m == "noScale") return TransformMode::NoScale;
        if (m == "noScaleOrReflection") return TransformMode::NoScaleOrReflection;
        return TransformMode::Normal;  // "normal", or a mode this layer does not know
    }
    // Files before the transform modes had two flags.
    const bool rotation = boolean(bone, "inheritRotation", true);
    const bool scale = boolean(bone, "inheritScale", true);
    // Both flags off must be tested first, or the rotation test below would catch that case and
    // leave scale inherited.
    if (!rotation && !scale) return TransformMode::OnlyTranslation;
    if (!rotation) return TransformMode::NoRotationOrReflection;
    if (!scale) return TransformMode::NoScale;
    return TransformMode::Normal;
}

// An unknown mode name falls back to Normal instead of failing the load.
BlendMode blendMode(const Json& slot) {
    const std::string b = string(slot, "blend", "normal");
    if (b == "additive") return BlendMode::Additive;
    if (b == "multiply") return BlendMode::Multiply;
    if (b == "screen") return BlendMode::Screen;
    return BlendMode::Normal;
}

// At least one bone is required. Each bone is appended only after it is complete, so a parent is
// searched for among earlier bones only: a bone naming itself or a later bone fails, and every
// parent index is lower than its child's.
void readBones(const Json& root, Contents& c, float scale) {
    const Json* bones = array(root, "bones");
    if (!bones || bones->empty()) throw JsonFieldError("the skeleton has no bones");
    for (const Json& b : *bones) {
        if (!b.is_object()) throw JsonFieldError("a bone is not an object");
        BoneData data;
        data.name = name(b, "name");
        within("bone \"" + data.name + "\"", [&] {
            const std::string parent = string(b, "parent", "");
            if (!parent.empty()) {
                for (const BoneData& earlier : c.bones)
                    if (earlier.name == parent) {
                        data.parent = earlier.index;
                        break;
                    }
                // Still negative after the search means no earlier bone had that name. A bone
                // without a "parent" field skips this check.
                if (data.parent < 0)
                    throw JsonFieldError("parent bone \"" + parent + "\" not found");
            }
            // The position the bone is about to take in the vector: the third bone read gets 2.
            data.index = static_cast<int>(c.bones.size());
            // Only lengths are scaled; angles, scale factors and shear are not. At scale 0.5 an x
            // of 40 becomes 20, while a scaleX of 1 stays 1.
            data.length = number(b, "length", 0) * scale;
            data.x = number(b, "x", 0) * scale;
            data.y = number(b, "y", 0) * scale;
            data.rotation = number(b, "rotation", 0);
            data.scaleX = number(b, "scaleX", 1);
            data.scaleY = number(b, "scaleY", 1);
            data.shearX = number(b, "shearX", 0);
            data.shearY = number(b, "shearY", 0);
            data.transformMode = transformMode(b);
        });
        c.bones.push_back(data);
    }
}

// Needs the bones to be read already. A missing "slots" array is accepted and leaves the list
// empty.
void readSlots(const Json& root, Contents& c) {
    const Json* slots = array(root, "slots");
    if (!slots) return;
    for (const Json& s : *slots) {
        if (!s.is_object()) throw JsonFieldError("a slot is not an object");
        SlotData data;
        data.name = name(s, "name");
        within("slot \"" + data.name + "\"", [&] {
            const std::string bone = name(s, "bone");
            // SlotData starts with bone 0, which is a valid index. Without this reset, an unknown
            // bone name would silently attach the slot to the first bone.
            data.bone = -1;
            for (const BoneData& b : c.bones)
                if (b.name == bone) {
                    data.bone = b.index;
                    break;
                }
            if (data.bone < 0) throw JsonFieldError("bone \"" + bone + "\" not found");
            data.index = static_cast<int>(c.slots.size());
            data.color = color(s, "color", SlotColor());
            // The presence of the field, not its value, marks a two-colour slot; other slots keep
            // the opaque black default.
            if (member(s, "dark")) {
                data.hasDarkColor = true;
                data.darkColor = color(s, "dark", SlotColor(0, 0, 0, 1));
                // The dark tint's alpha is forced to 1, whatever the file gives.
                data.darkColor.a = 1;
            }
            // Kept as a name and not checked here, since the skins have not been read yet.
            data.attachmentName = string(s, "attachment", "");
            data.blendMode = blendMode(s);
        });
        c.slots.push_back(data);
    }
}

// Throws instead of returning -1, so callers can use the result without a check.
int slotIndex(const Contents& c, const std::string& name) {
    for (const SlotData& s : c.slots)
        if (s.name == name) return s.index;
    throw JsonFieldError("slot \"" + name + "\" not found");
}

// With no atlas, every path passes.
void checkRegion(const Atlas* atlas, const std::string& path) {
    if (atlas && !atlas->findRegion(path))
        throw JsonFieldError("region \"" + path + "\" not found in the atlas");
}

// Null for a kind this layer does not know: it is skipped.
std::unique_ptr<Attachment> readAttachment(const Json& a, const std::string& key, float scale,
                                           const Atlas* atlas) {
    if (!a.is_object()) throw JsonFieldError("not an object");
    const std::string type = string(a, "type", "region");
    // Names fall back in a chain: the path defaults to the name, and the name to the key. With key
    // "head", name "head-a" and no path, the region looked up is "head-a", but the attachment is
    // still created under "head".
    const std::string attachmentName = string(a, "name", key);
    if (type == "region") {
        auto region = std::make_unique<RegionAttachment>(key);
        region->path = string(a, "path", attachmentName);
        region->x = number(a, "x", 0) * scale;
        region->y = number(a, "y", 0) * scale;
        region->rotation = number(a, "rotation", 0);
        region->scaleX = number(a, "scaleX", 1);
        region->scaleY = number(a, "scaleY", 1);
        // The default of 32 is scaled like a given value, so at scale 0.5 a missing width becomes
        // 16.
        region->width = number(a, "width", 32) * scale;
        region->height = number(a, "height", 32) * scale;
        region->color = color(a, "color", SlotColor());
        // Throws when the atlas lacks the region, so the lookup below is known to succeed.
        checkRegion(atlas, region->path);
        if (atlas) region->region = atlas->findRegion(region->path);
        return region;
    }
    // The other kinds are kept by name only; their geometry is not used here.
    if (type == "mesh" || type == "linkedmesh") {
        // The region must exist even though the mesh geometry is not kept.
        checkRegion(atlas, string(a, "path", attachmentName));
        return std::make_unique<Attachment>(
            key, type == "mesh" ? AttachmentType::Mesh : AttachmentType::LinkedMesh);
    }
    if (type == "boundingbox")
        return std::make_unique<Attachment>(key, AttachmentType::BoundingBox);
    if (type == "path") return std::make_unique<Attachment>(key, AttachmentType::Path);
    if (type == "point") return std::make_unique<Attachment>(key, AttachmentType::Point);
    if (type == "clipping") return std::make_unique<Attachment>(key, AttachmentType::Clipping);
    return nullptr;
}

// Builds one skin and appends it once all its attachments are read. A null attachments pointer
// gives an empty skin, not an error.
void readSkin(const std::string& skinName, const Json* attachments, Contents& c, float scale,
              const Atlas* atlas) {
    auto skin = std::make_unique<Skin>(skinName);
    within("skin \"" + skinName + "\"", [&] {
        if (!attachments) return;
        if (!attachments->is_object()) throw JsonFieldError("attachments are not an object");
        for (auto slot = attachments->begin(); slot != attachments->end(); ++slot) {
            const int index = slotIndex(c, slot.key());
            if (!slot->is_object())
                throw JsonFieldError("slot \"" + slot.key() + "\" is not an object");
            for (auto att = slot->begin(); att != slot->end(); ++att) {
                within("attachment \"" + att.key() + "\"", [&] {
                    std::unique_ptr<Attachment> a = readAttachment(*att, att.key(), scale, atlas);
                    if (a) skin->addAttachment(index, att.key(), std::move(a));
                });
            }
        }
    });
    // The raw pointer must be taken before the move below empties the unique_ptr. It stays valid
    // afterwards because the Skin itself does not move, even when the vector grows. The first
    // "default" wins.
    if (skinName == "default" && !c.defaultSkin) c.defaultSkin = skin.get();
    c.skins.push_back(std::move(skin));
}

void readSkins(const Json& root, Contents& c, float scale, const Atlas* atlas) {
    const Json* skins = member(root, "skins");
    if (!skins) return;
    if (skins->is_object()) {  // up to 3.7: {"skin": {"slot": {"attachment": {...}}}}
        for (auto it = skins->begin(); it != skins->end(); ++it)
            readSkin(it.key(), &*it, c, scale, atlas);
    } else if (skins->is_array()) {  // 3.8 on: [{"name": ..., "attachments": {...}}]
        for (const Json& s : *skins) {
            if (!s.is_object()) throw JsonFieldError("a skin is not an object");
            readSkin(name(s, "name"), member(s, "attachments"), c, scale, atlas);
        }
    } else {
        throw JsonFieldError("\"skins\" is neither an object nor an array");
    }
}

// Event names are the object's keys, and the values here are the defaults for the event.
void readEvents(const Json& root, Contents& c) {
    const Json* events = object(root, "events");
    if (!events) return;
    for (auto it = events->begin(); it != events->end(); ++it) {
        EventData e;
        e.name = it.key();
        within("event \"" + e.name + "\"", [&] {
            if (!it->is_object()) throw JsonFieldError("not an object");
            e.intValue = integer(*it, "int", 0);
            e.floatValue = number(*it, "float", 0);
            e.stringValue = string(*it, "string", "");
            e.audioPath = string(*it, "audio", "");
            e.volume = number(*it, "volume", 1);
            e.balance = number(*it, "balance", 0);
        });
        c.events.push_back(e);
    }
}

}  // namespace

SkeletonJson::SkeletonJson(std::shared_ptr<const Atlas> atlas) : atlas_(std::move(atlas)) {}

// Does the parsing for both public readers and sets error_ without logging; the callers do that
// through fail(). `source` only labels the messages.
SkeletonData* SkeletonJson::read(const std::string& jsonText, const std::string& source) {
    error_.clear();
    // Declared outside the try so that the cleanup after the handlers can reach it.
    SkeletonData* data = nullptr;
    try {
        if (jsonText.empty()) throw JsonFieldError("the file is empty");
        const Json root = Json::parse(jsonText);
        if (!root.is_object()) throw JsonFieldError("the file is not a JSON object");

        data = new SkeletonData();
        Contents& c = data->c_;
        c.atlas = atlas_;
        if (const Json* info = object(root, "skeleton")) {
            within("skeleton", [&] {
                c.hash = string(*info, "hash", "");
                c.version = string(*info, "spine", "");
                c.width = number(*info, "width", 0) * scale_;
                c.height = number(*info, "height", 0) * scale_;
            });
        }
        // This order matters: slots resolve bone names and skins resolve slot names against what
        // is already in c.
        readBones(root, c, scale_);
        readSlots(root, c);
        readSkins(root, c, scale_, atlas_.get());
        readEvents(root, c);
        readAnimations(root, c, scale_);
        return data;
    } catch (const Json::exception& e) {
        error_ = source + ": invalid JSON (" + e.what() + ")";
    } catch (const std::bad_alloc&) {
        error_ = source + ": out of memory";
    } catch (const std::exception& e) {
        error_ = source + ": " + e.what();
    }
    // Reached only after a failure; drops the single reference of the new object, and the partly
    // filled contents go with it.
    if (data) data->release();
    return nullptr;
}

void SkeletonJson::fail(const std::string& message) {
    // Callers may pass error_ itself; assigning a string to itself leaves it unchanged.
    error_ = message;
    eng::logWrite(eng::LogPriority::Error, "skeleton", "Error reading skeleton: " + message);
}

SkeletonData* SkeletonJson::readSkeletonData(const std::string& jsonText) {
    SkeletonData* data = read(jsonText, "skeleton JSON");
    if (!data) fail(error_);
    return data;
}

SkeletonData* SkeletonJson::readSkeletonDataFile(const std::string& file) {
    eng::FileUtils* fu = eng::FileUtils::getInstance();
    const std::string path = fu->fullPathForFilename(file);
    std::vector<uint8_t> bytes;
    // An empty path means the search found nothing, and the read is then not tried. A file that
    // reads as zero bytes passes here and is reported by read() as empty.
    if (path.empty() || !fu->readFile(path, bytes)) {
        fail(file + ": skeleton file not found");
        return nullptr;
    }
    SkeletonData* data = read(std::string(bytes.begin(), bytes.end()), file);
    if (!data) fail(error_);
    return data;
}

// If the atlas fails to load, the JSON is not opened. Going on with a null atlas would switch the
// region checks off instead of failing, so the reader is then used only to record and log the
// atlas error.
SkeletonData* SkeletonJson::readFiles(const std::string& jsonFile, const std::string& atlasFile,
                                      float scale, std::string* error) {
    std::string atlasError;
    std::shared_ptr<Atlas> atlas = Atlas::createFromFile(atlasFile, &atlasError);
    SkeletonJson reader(atlas);
    SkeletonData* data = nullptr;
    if (atlas) {
        // Must come before the read, which applies the scale while parsing.
        reader.setScale(scale);
        data = reader.readSkeletonDataFile(jsonFile);
    } else {
        reader.fail(atlasError);
    }
    // On success this clears the caller's string, since the reader's error is empty.
    if (error) *error = reader.getError();
    return data;
}

}  // namespace skel
