/*
 * Loads the hero skeleton through the node's own file loading, plays it in a running scene and
 * checks time, pose, bounding box, skins, listeners and who frees the skeleton data. SetUp writes
 * the two hero files and starts a scene; a node's time moves only while it is in that scene, so
 * tests add it before stepping frames. Ownership is checked through reference counts, read after
 * the nodes have been removed and a frame has passed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Scene.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonAnimation.h"
#include "tests/skeleton/SkeletonTexts.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"

using namespace skel;
using eng::Rect;

namespace {

class SkeletonAnimationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        writeFile("hero.json", skeltest::heroJson());
        writeFile("hero.atlas", skeltest::heroAtlas());
        scene_ = eng::Scene::create();
        runScene(scene_);
    }
    void TearDown() override {
        // The provider is static and would outlive the test, while its lambda refers to the test's
        // locals. Clearing it here also covers a test that stopped at a failed ASSERT.
        SkeletonAnimation::setDataProvider(nullptr);
        EngineFixture::TearDown();
    }
    SkeletonAnimation* hero(float scale = 1) {
        return SkeletonAnimation::createWithJsonFile("hero.json", "hero.atlas", scale);
    }
    static void expectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
        EXPECT_NEAR(r.origin.x, x, 1e-3) << what;
        EXPECT_NEAR(r.origin.y, y, 1e-3) << what;
        EXPECT_NEAR(r.size.width, w, 1e-3) << what;
        EXPECT_NEAR(r.size.height, h, 1e-3) << what;
    }

    eng::Scene* scene_ = nullptr;
};

TEST_F(SkeletonAnimationTest, LoadsFromFilesAndFindsBonesAndSlots) {
    SkeletonAnimation* node = hero();
    ASSERT_TRUE(node->hasSkeleton());
    EXPECT_TRUE(node->ownsSkeletonData());
    EXPECT_EQ(logLines().size(), 0u);

    Bone* arm = node->findBone("arm");
    ASSERT_NE(arm, nullptr);
    // No frame has been played yet: world values are already valid right after loading.
    EXPECT_NEAR(arm->getWorldX(), 60, 1e-4);
    EXPECT_NEAR(arm->getWorldY(), 20, 1e-4);
    EXPECT_NEAR(arm->getWorldRotationX(), 90, 1e-4);
    EXPECT_NEAR(arm->getWorldScaleX(), 1, 1e-6);
    EXPECT_EQ(node->findBone("leg"), nullptr);

    Slot* hand = node->findSlot("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_NEAR(hand->color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(&hand->getBone(), arm);
    EXPECT_EQ(node->findSlot("foot"), nullptr);
}

TEST_F(SkeletonAnimationTest, AdvancesOnlyWhileRunning) {
    SkeletonAnimation* node = hero();
    // The node spends frames outside the scene, both before it is added and after its removal, so
    // the test holds its own reference until the release at the end.
    node->retain();
    TrackEntry* walk = node->setAnimation(0, "walk", true);
    ASSERT_NE(walk, nullptr);
    frames(30);
    EXPECT_EQ(walk->getTrackTime(), 0);  // not in a scene yet

    scene_->addChild(node);
    advance(0.5);
    EXPECT_NEAR(walk->getTrackTime(), 0.5, 1e-4);
    EXPECT_NEAR(node->findBone("arm")->getWorldRotationX(), 120, 0.5);

    // Removed without cleanup, so that the node can be added again and carry on.
    node->removeFromParentAndCleanup(false);
    advance(0.5);
    EXPECT_NEAR(walk->getTrackTime(), 0.5, 1e-4);

    scene_->addChild(node);  // back again: it goes on from where it was
    node->setTimeScale(2);
    advance(0.25);
    // 0.5 s from before plus 0.25 s at double speed gives 1.0; the time spent outside the scene
    // does not count.
    EXPECT_NEAR(walk->getTrackTime(), 1.0, 1e-4);
    node->release();
}

TEST_F(SkeletonAnimationTest, MissingNameIsIgnoredWithALogLine) {
    SkeletonAnimation* node = hero();
    scene_->addChild(node);
    TrackEntry* walk = node->setAnimation(0, "walk", true);
    clearLog();
    EXPECT_EQ(node->setAnimation(0, "Idle_EB", true), nullptr);
    EXPECT_EQ(logCount("Idle_EB"), 1u);
    // The failed call leaves the very same entry playing, which the time check below confirms.
    EXPECT_EQ(node->getCurrent(0), walk);
    advance(0.1);
    EXPECT_GT(walk->getTrackTime(), 0);
}

TEST_F(SkeletonAnimationTest, FailedLoadGivesANodeWithoutSkeleton) {
    // Cutting the text after 200 characters leaves the JSON unfinished.
    writeFile("broken.json", skeltest::heroJson().substr(0, 200));
    writeFile("empty.atlas", "");
    const struct {
        const char* json;
        const char* atlas;
        // Text that the single log line must contain, so the message has to tell which file or
        // which fault stopped the load.
        const char* reason;
    } cases[] = {
        {"nothing.json", "hero.atlas", "nothing.json"},
        {"hero.json", "nothing.atlas", "nothing.atlas"},
        {"hero.json", "empty.atlas", "empty.atlas"},
        {"broken.json", "hero.atlas", "invalid JSON"},
    };
    for (const auto& c : cases) {
        clearLog();
        SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 1);
        ASSERT_NE(node, nullptr) << c.json;
        EXPECT_FALSE(node->hasSkeleton()) << c.json;
        ASSERT_EQ(logLines().size(), 1u) << c.json;
        EXPECT_EQ(logCount(c.reason), 1u) << c.json << ": " << logLines()[0].text;

        // A node without a skeleton must still take every call made here: lookups give null or
        // false, and the rest do nothing and log nothing.
        scene_->addChild(node);
        node->setPosition(10, 20);
        EXPECT_EQ(node->setAnimation(0, "walk", true), nullptr);
        EXPECT_EQ(node->addAnimation(0, "walk", true, 0), nullptr);
        node->clearTracks();
        node->setToSetupPose();
        EXPECT_FALSE(node->setAttachment("hand", "hand"));
        EXPECT_FALSE(node->setSkin("red"));
        EXPECT_EQ(node->findSlot("hand"), nullptr);
        // With nothing to show, the box is empty and sits at the node's position.
        expectRect(node->getBoundingBox(), 10, 20, 0, 0, c.json);
        frames(2);
        EXPECT_EQ(logLines().size(), 1u) << c.json;  // nothing more to say
    }
}

// Bones count in their setup pose, but slots as they are now: changing the hand's alpha or
// attachment changes the box, while playing walk does not. The body alone spans x from -50 to 50;
// the hand extends that to 65 and hand_open to 75, giving widths 100, 115 and 125.
TEST_F(SkeletonAnimationTest, BoundingBoxIsTheSetupPoseOfTheShownRegions) {
    const struct {
        const char* what;
        std::function<void(SkeletonAnimation*)> set;
        Rect box;
    } cases[] = {
        {"setup", [](SkeletonAnimation*) {}, Rect(-50, 0, 115, 100)},
        {"hand at alpha 0", [](SkeletonAnimation* n) { n->findSlot("hand")->color.a = 0; },
         Rect(-50, 0, 100, 100)},
        {"hand cleared", [](SkeletonAnimation* n) { n->setAttachment("hand", ""); },
         Rect(-50, 0, 100, 100)},
        {"other attachment", [](SkeletonAnimation* n) { n->setAttachment("hand", "hand_open"); },
         Rect(-50, 0, 125, 100)},
        {"placed and scaled",
         [](SkeletonAnimation* n) {
             // The box is in the parent's space: x runs from 200 - 2 * 50 = 100 over 2 * 115 =
             // 230.
             n->setPosition(200, 300);
             n->setScale(2);
         },
         Rect(100, 300, 230, 200)},
        {"mirrored",
         [](SkeletonAnimation* n) {
             // Mirroring turns the span -50..65 into -65..50, so the box starts at 200 - 65 = 135
             // and the width stays positive.
             n->setPosition(200, 300);
             n->setScaleX(-1);
         },
         Rect(135, 300, 115, 100)},
        {"animated pose does not count",
         [this](SkeletonAnimation* n) {
             // At 0.5 s walk has turned the arm by 30 degrees, yet the expected box equals the
             // setup one.
             n->setAnimation(0, "walk", true);
             advance(0.5);
         },
         Rect(-50, 0, 115, 100)},
    };
    for (const auto& c : cases) {
        SkeletonAnimation* node = hero();
        scene_->addChild(node);
        c.set(node);
        expectRect(node->getBoundingBox(), c.box.origin.x, c.box.origin.y, c.box.size.width,
                   c.box.size.height, c.what);
        node->removeFromParent();
    }
    // Scale at load shrinks the skeleton itself.
    expectRect(hero(0.5f)->getBoundingBox(), -25, 0, 57.5f, 50, "loaded at half scale");
}

TEST_F(SkeletonAnimationTest, SharedDataIsFreedOnlyByItsOwner) {
    // Taken before loading, so that the last check covers the data as well as the nodes.
    const int64_t before = eng::Ref::liveCount();
    SkeletonData* data = SkeletonAnimation::loadData("hero.json", "hero.atlas", 1);
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < 3; ++i) {
        SkeletonAnimation* node = SkeletonAnimation::createWithData(data);
        EXPECT_FALSE(node->ownsSkeletonData());
        scene_->addChild(node);
        node->setAnimation(0, "walk", true);
    }
    // One reference from loadData, held by the test, and one for each of the three nodes.
    EXPECT_EQ(data->getReferenceCount(), 4u);
    advance(0.2);
    scene_->removeAllChildren();
    frames(1);
    ASSERT_EQ(data->getReferenceCount(), 1u);  // ours; no node freed it
    EXPECT_NE(data->findAnimation("walk"), nullptr);

    // Handed to a node that owns it: gone with the node.
    SkeletonAnimation* owner = SkeletonAnimation::createWithData(data, true);
    EXPECT_TRUE(owner->ownsSkeletonData());
    scene_->addChild(owner);
    advance(0.1);
    owner->removeFromParent();
    frames(1);
    EXPECT_EQ(eng::Ref::liveCount(), before);
}

TEST_F(SkeletonAnimationTest, DataProviderSuppliesFileLoads) {
    int loads = 0;
    SkeletonData* cached = nullptr;
    std::vector<std::string> asked;
    SkeletonAnimation::setDataProvider(
        [&](const std::string& json, const std::string& atlas, float scale, bool& owns) {
            // Called once per createWithJsonFile. Returning null makes the load fail and gives a
            // node without a skeleton.
            asked.push_back(json + "|" + atlas);
            if (atlas == "missing.atlas") return static_cast<SkeletonData*>(nullptr);
            if (!cached) {
                ++loads;
                cached = SkeletonAnimation::loadData(json, atlas, scale);
            }
            // The cache keeps the reference from loadData, so the nodes must not treat the data as
            // theirs to free.
            owns = false;
            return cached;
        });
    EXPECT_TRUE(SkeletonAnimation::hasDataProvider());
    for (int i = 0; i < 4; ++i) {
        SkeletonAnimation* node = hero();
        ASSERT_TRUE(node->hasSkeleton());
        EXPECT_EQ(node->getSkeletonData(), cached);
        EXPECT_FALSE(node->ownsSkeletonData());
        scene_->addChild(node);
        node->setAnimation(0, "walk", true);
    }
    EXPECT_EQ(loads, 1);
    // One request per node and none more: loadData inside the provider does not ask the provider
    // again, which would recurse.
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0], "hero.json|hero.atlas");
    EXPECT_FALSE(
        SkeletonAnimation::createWithJsonFile("hero.json", "missing.atlas")->hasSkeleton());

    advance(0.2);
    scene_->removeAllChildren();
    frames(1);
    // Only the cache's own reference is left. The provider is removed before that is released, as
    // it would otherwise hand out a freed pointer.
    EXPECT_EQ(cached->getReferenceCount(), 1u);
    SkeletonAnimation::setDataProvider(nullptr);
    EXPECT_FALSE(SkeletonAnimation::hasDataProvider());
    cached->release();
}

TEST_F(SkeletonAnimationTest, SkinsAttachmentsAndPictures) {
    SkeletonAnimation* node = hero();
    Slot* hand = node->findSlot("hand");
    const Attachment* plain = hand->getAttachment();
    ASSERT_NE(plain, nullptr);

    ASSERT_TRUE(node->setSkin("red"));
    // The red skin has its own attachment under the same name, so the slot must show a different
    // object although getName() still says "hand".
    ASSERT_NE(hand->getAttachment(), plain);
    EXPECT_EQ(hand->getAttachment()->getName(), "hand");
    EXPECT_FLOAT_EQ(static_cast<const RegionAttachment*>(hand->getAttachment())->width, 40);
    // Attachments the skin lacks come from the default skin.
    EXPECT_TRUE(node->setAttachment("hand", "hand_open"));

    clearLog();
    EXPECT_FALSE(node->setSkin("blue"));
    EXPECT_FALSE(node->setAttachment("hand", "glove"));
    EXPECT_FALSE(node->setAttachment("foot", "hand"));
    // One line for each refusal: unknown skin, unknown attachment, unknown slot.
    EXPECT_EQ(logLines().size(), 3u);

    ASSERT_TRUE(writePng(assetDir() + "cap.png", 16, 8, eng::Color4B(255, 0, 0, 255)));
    ASSERT_TRUE(node->setAttachment("hand", "hand"));
    ASSERT_TRUE(node->setTexture("cap.png", "hand", 1, 1, 0));
    const auto* cap = static_cast<const RegionAttachment*>(hand->getAttachment());
    // The new attachment takes its size from the 16 x 8 picture, not from the one it replaces.
    EXPECT_FLOAT_EQ(cap->width, 16);
    EXPECT_FLOAT_EQ(cap->height, 8);
    EXPECT_FALSE(node->setTexture("nothing.png", "hand", 1, 1, 0));
    // A picture that cannot be loaded leaves the slot's attachment in place.
    EXPECT_EQ(hand->getAttachment(), cap);
}

TEST_F(SkeletonAnimationTest, ListenerMayRemoveItsOwnNode) {
    SkeletonAnimation* node = hero();
    scene_->addChild(node);
    int completes = 0;
    // Removing the node here may drop the last reference to it while its own update is still
    // running, as the test holds none. The node has to last until that update returns.
    node->setCompleteListener([&](TrackEntry*) {
        ++completes;
        node->removeFromParent();
    });
    // Changes the entry from inside its own event call; a scale of 1 keeps the timing as it was.
    node->setEventListener([](TrackEntry* e, const Event&) { e->setTimeScale(1); });
    node->setAnimation(0, "walk", false);
    // Longer than walk's 1 s, so the completion falls inside and frames follow the removal; the
    // listener must not be called again in them.
    advance(1.5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

}  // namespace
