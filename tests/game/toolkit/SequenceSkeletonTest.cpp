#include "engine/core/actions/Actions.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonAnimation.h"
#include "SoundTestKit.h"
#include "toolkit/SetAnimationAction.h"

namespace {

using tk1::ToolkitFixture;

// One arm bone that "turn" rotates and "lift" moves up; neither keys what the other does.
const char* const kJson = R"({
  "skeleton": { "spine": "3.6.53" },
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 10 } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" } ],
  "skins": { "default": { "body": { "body": { "width": 10, "height": 10 } } } },
  "animations": {
    "turn": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] } } },
    "lift": { "bones": { "arm": { "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 1, "x": 0, "y": 40 } ] } } }
  }
})";

const char* const kAtlas = R"(
arm.png
size: 16,16
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 10, 10
  orig: 10, 10
  offset: 0, 0
  index: -1
)";

class SequenceSkeletonTest : public ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        layer_ = runLayerScene();
        writeFile("arm.json", kJson);
        writeFile("arm.atlas", kAtlas);
    }

    skel::SkeletonAnimation* skeleton() {
        std::string error;
        skel::SkeletonData* data = skel::SkeletonAnimation::loadData(
            assetDir() + "arm.json", assetDir() + "arm.atlas", 1, &error);
        EXPECT_NE(data, nullptr) << error;
        skel::SkeletonAnimation* node = skel::SkeletonAnimation::createWithData(data, true);
        layer_->addChild(node);
        return node;
    }

    eng::Layer* layer_ = nullptr;
};

TEST_F(SequenceSkeletonTest, SetAnimationResetsThePoseBeforeTheNewAnimation) {
    skel::SkeletonAnimation* hero = skeleton();
    ASSERT_TRUE(hero->hasSkeleton());
    hero->setAnimation(0, "turn", true);
    advance(0.5);
    ASSERT_GT(hero->findBone("arm")->rotation, 20.0f);

    // Run by another node: it acts on the skeleton it was given.
    layer_->runAction(eng::Sequence::create(eng::DelayTime::create(0.1),
                                            SetAnimationAction::create(hero, "lift", false),
                                            nullptr));
    advance(0.1);
    frames(1);
    skel::TrackEntry* entry = hero->getCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getAnimation().getName(), "lift");
    EXPECT_FALSE(entry->getLoop());
    advance(0.5);
    // "lift" keys no rotation: what "turn" left behind was reset, not carried on.
    EXPECT_FLOAT_EQ(hero->findBone("arm")->rotation, 0.0f);
    EXPECT_GT(hero->findBone("arm")->y, 10.0f);
}

TEST_F(SequenceSkeletonTest, SkeletonRemovedBeforeTheStepIsReachedIsSafe) {
    skel::SkeletonAnimation* hero = skeleton();
    layer_->runAction(eng::Sequence::create(eng::DelayTime::create(0.5),
                                            SetAnimationAction::create(hero, "turn", true),
                                            nullptr));
    const int64_t withHero = eng::Node::liveNodeCount();
    hero->removeFromParent();  // the scene's last reference
    frames(2);
    EXPECT_EQ(eng::Node::liveNodeCount(), withHero);  // kept alive by the action
    advance(1.0);  // the step runs on the detached skeleton
    EXPECT_EQ(eng::Node::liveNodeCount(), withHero - 1);  // freed with the action
}

}  // namespace
