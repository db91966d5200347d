/*
 * Reads the "animations" object of the skeleton JSON and appends an Animation to the contents for
 * each entry. Bone, slot and event keys are read in turn, and their names are looked up among the
 * bones, slots and events already in the contents, so those must be filled in first. Bad input
 * throws JsonFieldError from inside within() calls labelled with the animation, bone or slot being
 * read. Key lists that are empty produce no timeline.
 */
#include "skeleton/JsonAnimations.h"

#include "skeleton/AttachmentTimeline.h"
#include "skeleton/BoneTimeline.h"
#include "skeleton/ColorTimeline.h"

namespace skel::jsonfields {

namespace {

using Contents = SkeletonData::Contents;
using Timelines = std::vector<std::unique_ptr<Timeline>>;

// Lets the readers below fetch members of a key without checking its type again; a bare number in
// a key list, for example, ends here.
const Json& keyObject(const Json& key) {
    if (!key.is_object()) throw JsonFieldError("a key is not an object");
    return key;
}

void readBoneTimelines(const Json& anim, const Contents& c, float scale, Timelines& out) {
    const Json* bones = object(anim, "bones");
    if (!bones) return;
    for (auto bone = bones->begin(); bone != bones->end(); ++bone) {
        within("bone \"" + bone.key() + "\"", [&] {
            // -1 marks a name not found. The first match wins, and the index stored in the bone is
            // used rather than its position in the list.
            int index = -1;
            for (const BoneData& b : c.bones)
                if (b.name == bone.key()) {
                    index = b.index;
                    break;
                }
            if (index < 0) throw JsonFieldError("bone not found");
            if (!bone->is_object()) throw JsonFieldError("not an object");
            for (auto tl = bone->begin(); tl != bone->end(); ++tl) {
                BoneTimeline::Kind kind;
                // An absent scale component has to mean 1, because scale keys multiply the setup
                // pose, while the other kinds add to it and default to 0. Only translation is a
                // length and takes the file scale: x = 10 at scale 0.5 is stored as 5.
                float def = 0, factor = 1;
                if (tl.key() == "rotate") {
                    kind = BoneTimeline::Kind::Rotate;
                } else if (tl.key() == "translate") {
                    kind = BoneTimeline::Kind::Translate;
                    factor = scale;
                } else if (tl.key() == "scale") {
                    kind = BoneTimeline::Kind::Scale;
                    def = 1;
                } else if (tl.key() == "shear") {
                    kind = BoneTimeline::Kind::Shear;
                } else {
                    // Leaves before the array check, so a skipped kind may have any shape.
                    continue;  // a timeline kind this layer does not apply
                }
                if (!tl->is_array()) throw JsonFieldError("\"" + tl.key() + "\" is not an array");
                std::vector<BoneTimeline::Key> keys;
                for (const Json& k : *tl) {
                    const Json& key = keyObject(k);
                    BoneTimeline::Key bk;
                    bk.time = number(key, "time", 0);
                    if (kind == BoneTimeline::Kind::Rotate) {
                        // 3.x writes "angle", 4.0 "value".
                        bk.x = member(key, "angle") ? number(key, "angle", 0)
                                                    : number(key, "value", 0);
                    } else {
                        bk.x = number(key, "x", def) * factor;
                        bk.y = number(key, "y", def) * factor;
                    }
                    bk.curve = curve(key);
                    keys.push_back(bk);
                }
                // An empty array is accepted but adds no timeline, so the bone keeps its pose for
                // that kind.
                if (!keys.empty())
                    out.push_back(std::make_unique<BoneTimeline>(kind, index, std::move(keys)));
            }
        });
    }
}

// Works like readBoneTimelines(), but attachment keys have no curve and take a separate path from
// the two colour kinds.
void readSlotTimelines(const Json& anim, const Contents& c, Timelines& out) {
    const Json* slots = object(anim, "slots");
    if (!slots) return;
    for (auto slot = slots->begin(); slot != slots->end(); ++slot) {
        within("slot \"" + slot.key() + "\"", [&] {
            int index = -1;
            for (const SlotData& s : c.slots)
                if (s.name == slot.key()) {
                    index = s.index;
                    break;
                }
            if (index < 0) throw JsonFieldError("slot not found");
            if (!slot->is_object()) throw JsonFieldError("not an object");
            for (auto tl = slot->begin(); tl != slot->end(); ++tl) {
                const std::string& kind = tl.key();
                if (kind != "attachment" && kind != "color" && kind != "twoColor") continue;
                if (!tl->is_array()) throw JsonFieldError("\"" + kind + "\" is not an array");
                if (kind == "attachment") {
                    std::vector<AttachmentTimeline::Key> keys;
                    for (const Json& k : *tl) {
                        const Json& key = keyObject(k);
                        AttachmentTimeline::Key ak;
                        ak.time = number(key, "time", 0);
                        ak.name = string(key, "name", "");
                        // A missing name reads as empty, and either way the slot shows nothing
                        // from this key on.
                        ak.hasAttachment = !ak.name.empty();
                        keys.push_back(ak);
                    }
                    if (!keys.empty())
                        out.push_back(std::make_unique<AttachmentTimeline>(index, std::move(keys)));
                    continue;
                }
                const bool two = kind == "twoColor";
                std::vector<ColorTimeline::Key> keys;
                for (const Json& k : *tl) {
                    const Json& key = keyObject(k);
                    ColorTimeline::Key ck;
                    ck.time = number(key, "time", 0);
                    // The two-colour form stores its main colour under "light", the plain form
                    // under "color".
                    ck.color = color(key, two ? "light" : "color", SlotColor());
                    if (two) {
                        ck.dark = color(key, "dark", SlotColor(0, 0, 0, 1));
                        // The dark colour's alpha is fixed at 1, whatever the file gives.
                        ck.dark.a = 1;
                    }
                    ck.curve = curve(key);
                    keys.push_back(ck);
                }
                if (!keys.empty())
                    out.push_back(std::make_unique<ColorTimeline>(index, two, std::move(keys)));
            }
        });
    }
}

std::unique_ptr<EventTimeline> readEventKeys(const Json& anim, const Contents& c) {
    const Json* keys = array(anim, "events");
    // Null tells the Animation that it has no events, whether the list is absent or empty.
    if (!keys || keys->empty()) return nullptr;
    std::vector<Event> events;
    for (const Json& k : *keys) {
        const Json& key = keyObject(k);
        // The qualifier is needed because the local variable `name` already hides the function of
        // that name in its own initializer.
        const std::string name = jsonfields::name(key, "name");
        const EventData* data = nullptr;
        for (const EventData& e : c.events)
            if (e.name == name) {
                // The event keeps this pointer into c.events, so the element must stay in place
                // for as long as the event is used.
                data = &e;
                break;
            }
        if (!data) throw JsonFieldError("event \"" + name + "\" not found");
        Event e;
        e.data = data;
        e.time = number(key, "time", 0);
        // Values that the key leaves out come from the event's definition: with a default volume
        // of 0.5, a key without "volume" gets 0.5.
        e.intValue = integer(key, "int", data->intValue);
        e.floatValue = number(key, "float", data->floatValue);
        e.stringValue = string(key, "string", data->stringValue);
        e.volume = number(key, "volume", data->volume);
        e.balance = number(key, "balance", data->balance);
        events.push_back(e);
    }
    return std::make_unique<EventTimeline>(std::move(events));
}

}  // namespace

void readAnimations(const Json& root, Contents& c, float scale) {
    const Json* animations = object(root, "animations");
    if (!animations) return;
    for (auto it = animations->begin(); it != animations->end(); ++it) {
        within("animation \"" + it.key() + "\"", [&] {
            if (!it->is_object()) throw JsonFieldError("not an object");
            Timelines timelines;
            // Bone and slot timelines share one list, bones first.
            readBoneTimelines(*it, c, scale, timelines);
            readSlotTimelines(*it, c, timelines);
            std::unique_ptr<EventTimeline> events = readEventKeys(*it, c);
            // Draw order, deform, constraint and other timelines are read past, but their
            // keys still count towards the duration.
            const float duration = latestTime(*it);
            // Reached only when the whole animation was read, so a failure adds nothing for it,
            // though animations read earlier stay in the contents.
            c.animations.push_back(std::make_unique<Animation>(
                it.key(), duration, std::move(timelines), std::move(events)));
        });
    }
}

}  // namespace skel::jsonfields
