/*
 * Feeds skeleton texts to the JSON reader and checks the data object, the error string and the log
 * lines that come out. Most tests go through read(), which makes a new reader for the text and
 * keeps its error in error_, and find picture attachments with region(). The base class captures
 * the log, so a good file can be required to read silently and a bad one to log exactly once. Data
 * that was read belongs to the test, which must release it.
 */
#include <gtest/gtest.h>

#include "skeleton/Atlas.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonJson.h"
#include "tests/skeleton/LogCapture.h"
#include "tests/skeleton/SkeletonTexts.h"

using namespace skel;

namespace {

class SkeletonJsonTest : public LogCapture {
protected:
    // Reads without an atlas; the caller releases.
    SkeletonData* read(const std::string& text, float scale = 1) {
        // A new reader for each call means that no scale or error carries over from an earlier
        // text.
        SkeletonJson reader;
        reader.setScale(scale);
        SkeletonData* d = reader.readSkeletonData(text);
        // The reader is gone once this returns, so its error is copied out for the assertions and
        // their messages.
        error_ = reader.getError();
        return d;
    }
    std::string error_;
};

// Goes from skin name to slot index to attachment. The result is null for a missing skin, a
// missing attachment or one of another kind; the type check comes before the cast, so the cast is
// only done on real regions.
const RegionAttachment* region(const SkeletonData& d, const std::string& skin,
                               const std::string& slot, const std::string& name) {
    const Skin* s = d.findSkin(skin);
    if (!s) return nullptr;
    const Attachment* a = s->getAttachment(d.findSlotIndex(slot), name);
    return a && a->getType() == AttachmentType::Region ? static_cast<const RegionAttachment*>(a)
                                                       : nullptr;
}

TEST_F(SkeletonJsonTest, ReadsTheSetupPose) {
    SkeletonData* d = read(skeltest::heroJson());
    ASSERT_NE(d, nullptr) << error_;
    EXPECT_TRUE(error_.empty());
    // The hero text holds an "ik" list and a bone field called "somethingNew", so this also
    // demands that such extras cause no log line.
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(d->getHash(), "h4sh");
    EXPECT_EQ(d->getVersion(), "3.6.53");
    EXPECT_FLOAT_EQ(d->getWidth(), 115);

    ASSERT_EQ(d->getBones().size(), 2u);
    const BoneData* arm = d->findBone("arm");
    ASSERT_NE(arm, nullptr);
    // A bone refers to its parent by index, not by pointer, which is why the name is turned into
    // an index first.
    EXPECT_EQ(arm->parent, d->findBoneIndex("root"));
    EXPECT_FLOAT_EQ(arm->x, 60);
    EXPECT_FLOAT_EQ(arm->y, 20);
    EXPECT_FLOAT_EQ(arm->rotation, 90);
    EXPECT_FLOAT_EQ(arm->length, 50);
    EXPECT_EQ(d->findBone("leg"), nullptr);

    const SlotData* hand = d->findSlot("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->bone, arm->index);
    // The slot colour is "ffffff80": the last pair is alpha, 0x80 = 128, so about 0.502 after
    // dividing by 255. The other pairs are ff and give 1.
    EXPECT_NEAR(hand->color.a, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(hand->color.r, 1);
    EXPECT_EQ(hand->attachmentName, "hand");
    EXPECT_EQ(hand->blendMode, BlendMode::Additive);
    // The body slot has no colour in the text, so this checks the default.
    EXPECT_FLOAT_EQ(d->findSlot("body")->color.a, 1);

    const EventData* step = d->findEvent("step");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->intValue, 1);
    EXPECT_EQ(step->stringValue, "left");
    d->release();
}

TEST_F(SkeletonJsonTest, DurationIsTheLastKeyOverEveryTimeline) {
    SkeletonData* d = read(skeltest::heroJson());
    ASSERT_NE(d, nullptr) << error_;
    // wave's last key is a draw-order key, a timeline that is read past, not applied.
    const struct {
        const char* name;
        // In walk the last rotate key is at 1.0. In wave the translate keys end at 2.5 and the
        // scale keys at 2, so only the draw-order key can give 3. The single key of raise is at 0,
        // which makes a valid animation of zero length.
        float duration;
    } cases[] = {{"walk", 1.0f}, {"wave", 3.0f}, {"raise", 0.0f}};
    ASSERT_EQ(d->getAnimations().size(), 3u);
    for (const auto& c : cases) {
        const Animation* a = d->findAnimation(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_FLOAT_EQ(a->getDuration(), c.duration) << c.name;
    }
    // File order is kept (the log of all animations lists them that way).
    EXPECT_EQ(d->getAnimations()[0]->getName(), "walk");
    EXPECT_EQ(d->getAnimations()[2]->getName(), "raise");
    d->release();
}

TEST_F(SkeletonJsonTest, ScaleAppliesToLengthsOnly) {
    SkeletonData* d = read(skeltest::heroJson(), 0.5f);
    ASSERT_NE(d, nullptr) << error_;
    const BoneData* arm = d->findBone("arm");
    // With a scale of 0.5 the position 60 becomes 30 and the length 50 becomes 25, while the angle
    // stays 90.
    EXPECT_FLOAT_EQ(arm->x, 30);
    EXPECT_FLOAT_EQ(arm->length, 25);
    EXPECT_FLOAT_EQ(arm->rotation, 90);
    const RegionAttachment* body = region(*d, "default", "body", "body");
    ASSERT_NE(body, nullptr);
    // Attachment offsets and sizes are lengths too: y goes from 50 to 25 and width from 100 to 50.
    // scaleX is a factor, so it must not be halved.
    EXPECT_FLOAT_EQ(body->y, 25);
    EXPECT_FLOAT_EQ(body->width, 50);
    EXPECT_FLOAT_EQ(body->scaleX, 1);
    d->release();
}

TEST_F(SkeletonJsonTest, BothSkinFormsGiveTheSameSkins) {
    // The array text leaves out the attachments after "box", so only those present in both forms
    // are compared here.
    for (const std::string& skins : {skeltest::heroSkins(), skeltest::heroSkinsArray()}) {
        SkeletonData* d = read(skeltest::heroJson(skins));
        ASSERT_NE(d, nullptr) << error_;
        ASSERT_NE(d->getDefaultSkin(), nullptr);
        EXPECT_EQ(d->getDefaultSkin()->getName(), "default");
        ASSERT_EQ(d->getSkins().size(), 2u);
        const RegionAttachment* hand = region(*d, "default", "hand", "hand");
        const RegionAttachment* red = region(*d, "red", "hand", "hand");
        ASSERT_NE(hand, nullptr);
        ASSERT_NE(red, nullptr);
        // Both skins use the same slot and attachment name with different widths, 20 and 40, so a
        // mix-up between skins would show.
        EXPECT_FLOAT_EQ(hand->width, 20);
        EXPECT_FLOAT_EQ(red->width, 40);
        EXPECT_FLOAT_EQ(red->color.g, 0);
        // A bounding box is not a region, so region() would return null for it; the skin is asked
        // directly.
        const Attachment* box = d->getDefaultSkin()->getAttachment(d->findSlotIndex("hand"), "box");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getType(), AttachmentType::BoundingBox);
        d->release();
    }
}

TEST_F(SkeletonJsonTest, OtherAttachmentKindsAreKeptByNameOnly) {
    SkeletonData* d = read(skeltest::heroJson());
    ASSERT_NE(d, nullptr) << error_;
    const Skin* skin = d->getDefaultSkin();
    const int hand = d->findSlotIndex("hand");
    const struct {
        const char* name;
        AttachmentType type;
    } cases[] = {{"tip", AttachmentType::Point},
                 {"cloth", AttachmentType::Mesh},
                 {"cloth2", AttachmentType::LinkedMesh},
                 {"clip", AttachmentType::Clipping},
                 {"trail", AttachmentType::Path}};
    for (const auto& c : cases) {
        const Attachment* a = skin->getAttachment(hand, c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->getType(), c.type) << c.name;
    }
    d->release();
}

// A reader failure: null data, a reason, one error line; never a crash or a throw.
TEST_F(SkeletonJsonTest, BadFilesGiveNullDataAndOneLogLine) {
    const std::string good = skeltest::heroJson();
    // Each case gives only a fragment of the expected reason. The texts about slots, skins and
    // animations carry one valid bone, so that the reader gets past the bones and reaches the
    // faulty part. In the last case 1e300 is valid JSON and fits a double, but a float ends near
    // 3.4e38.
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "empty"},
        {"truncated", good.substr(0, good.size() / 2), "invalid JSON"},
        {"invalid", "{\"bones\": [ {\"name\": \"root\"} ]] }", "invalid JSON"},
        {"not an object", "[1, 2, 3]", "not a JSON object"},
        {"no bones", "{}", "no bones"},
        {"bones not a list", R"({"bones": {"name": "root"}})", "\"bones\" is not an array"},
        {"number as text", R"({"bones": [{"name": "root", "x": "12"}]})", "\"x\" is not a number"},
        {"bad colour",
         R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "r", "color": "zz"}]})",
         "colour"},
        {"unknown parent", R"({"bones": [{"name": "r"}, {"name": "a", "parent": "nope"}]})",
         "parent bone \"nope\" not found"},
        {"slot of unknown bone",
         R"({"bones": [{"name": "r"}], "slots": [{"name": "s", "bone": "leg"}]})",
         "bone \"leg\" not found"},
        {"skin of unknown slot",
         R"({"bones": [{"name": "r"}], "skins": {"default": {"ghost": {"a": {}}}}})",
         "slot \"ghost\" not found"},
        {"timeline of unknown bone",
         R"({"bones": [{"name": "r"}], "animations": {"a": {"bones": {"leg": {"rotate": []}}}}})",
         "bone not found"},
        {"key of unknown event",
         R"({"bones": [{"name": "r"}], "animations": {"a": {"events": [{"time": 0, "name": "boom"}]}}})",
         "event \"boom\" not found"},
        {"keys not a list",
         R"({"bones": [{"name": "r"}], "animations": {"a": {"bones": {"r": {"rotate": 5}}}}})",
         "not an array"},
        {"bad curve",
         R"({"bones": [{"name": "r"}], "animations": {"a": {"bones": {"r": {"rotate": [{"curve": "wobbly"}]}}}}})",
         "curve"},
        {"number out of float range", R"({"bones": [{"name": "r", "x": 1e300}]})", "in range"},
    };
    for (const auto& c : cases) {
        // Without this the lines of earlier cases would add up and the count of one would fail
        // from the second case on.
        clearLines();
        SkeletonData* d = nullptr;
        EXPECT_NO_THROW(d = read(c.text)) << c.what;
        EXPECT_EQ(d, nullptr) << c.what;
        EXPECT_NE(error_.find(c.reason), std::string::npos) << c.what << ": " << error_;
        ASSERT_EQ(lines().size(), 1u) << c.what;
        EXPECT_EQ(lines()[0].priority, eng::LogPriority::Error);
        // The log line must contain the whole error text, so that the log alone tells why a file
        // was refused.
        EXPECT_NE(lines()[0].text.find(error_), std::string::npos) << c.what;
        // Data is present here only if the null check above has already failed; releasing it keeps
        // that failure from leaking as well.
        if (d) d->release();
    }
}

TEST_F(SkeletonJsonTest, WithAnAtlasEveryRegionMustBeInIt) {
    auto atlas = Atlas::parse(skeltest::heroAtlas());
    ASSERT_NE(atlas, nullptr);
    {
        SkeletonJson reader(atlas);
        SkeletonData* d = reader.readSkeletonData(skeltest::heroJson());
        ASSERT_NE(d, nullptr) << reader.getError();
        const RegionAttachment* hand = region(*d, "default", "hand", "hand");
        ASSERT_NE(hand->region, nullptr);
        EXPECT_EQ(hand->region->name, "hand");
        // The data must refer to the very atlas object the reader was given, not to an equal one.
        EXPECT_EQ(d->getAtlas(), atlas.get());
        d->release();
    }
    // This atlas has only "body", so reading the same skeleton has to stop at the "hand"
    // attachment.
    auto small = Atlas::parse("hero.png\nsize: 64,64\nbody\n  xy: 0, 0\n  size: 10, 10\n");
    ASSERT_NE(small, nullptr);
    SkeletonJson reader(small);
    EXPECT_EQ(reader.readSkeletonData(skeltest::heroJson()), nullptr);
    EXPECT_NE(reader.getError().find("region \"hand\" not found"), std::string::npos)
        << reader.getError();
    // The log was not cleared between the two reads, so a count of one also shows that the
    // successful read logged nothing.
    EXPECT_EQ(lines().size(), 1u);
}

}  // namespace
