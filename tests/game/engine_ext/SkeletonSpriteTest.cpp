/*
 * Checks a picture that is a child of a skeleton node and can follow one of its bones. AttachBone
 * picks the bone by name, and from the next frame on the sprite takes over the bone's position
 * plus an offset, its scale and, if allowed, its rotation. Following depends on the sprite's
 * parent being the skeleton, so the last test moves the sprite elsewhere and destroys the
 * skeleton.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonAnimation.h"
#include "tests/game/engine_ext/SkeletonFiles.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"
#include "toolkit/SkeletonSprite.h"

using eng::RefPtr;
using skel::SkeletonAnimation;

namespace {

class SkeletonSpriteTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        writeFile("hero.json", engine_ext_test::skeletonJson());
        writeFile("hero.atlas", engine_ext_test::skeletonAtlas());
        ASSERT_TRUE(writePng(assetDir() + "shadow.png", 8, 4, eng::Color4B(0, 0, 0, 255)));
        scene_ = eng::Scene::create();
        hero_ = SkeletonAnimation::createWithJsonFile("hero.json", "hero.atlas", 1);
        // Placed away from the origin on purpose: a sprite's position is relative to the skeleton,
        // so the arm is expected at (60, 20), not at (360, 420).
        hero_->setPosition(300, 400);
        scene_->addChild(hero_);
        runScene(scene_);
    }

    // Plain pointers: the running scene keeps the hero alive, and a test that removes the hero has
    // to clear the pointer itself.
    eng::Scene* scene_ = nullptr;
    SkeletonAnimation* hero_ = nullptr;
};

TEST_F(SkeletonSpriteTest, CreateAddsThePictureToTheSkeletonOrGivesNull) {
    SkeletonSprite* sprite = SkeletonSprite::create("shadow.png", hero_);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), hero_);
    EXPECT_EQ(sprite->getLocalZOrder(), 0);
    EXPECT_EQ(sprite->getContentSize(), eng::Size(8, 4));
    EXPECT_FALSE(sprite->isFollowingBone());

    EXPECT_EQ(SkeletonSprite::create("missing.png", hero_), nullptr);
    EXPECT_EQ(SkeletonSprite::create("shadow.png", nullptr), nullptr);
    // Only the first sprite was added; the failed calls left no child behind.
    EXPECT_EQ(hero_->getChildrenCount(), 1u);
}

TEST_F(SkeletonSpriteTest, FollowsTheBoneEveryFrameWithAndWithoutRotation) {
    for (bool rotation : {true, false}) {
        SCOPED_TRACE(rotation);
        SkeletonSprite* sprite = SkeletonSprite::create("shadow.png", hero_);
        // Overwritten once the sprite follows, because the bone's scale replaces the sprite's own
        // instead of multiplying it.
        sprite->setScale(0.1f);
        sprite->AttachBone("arm", 5, -3);
        sprite->CanUpdateRotation(rotation);
        EXPECT_EQ(sprite->getPosition(), eng::Vec2::ZERO);  // from the next frame on
        // "walk" turns the arm and the queued "wave" then moves and stretches it, so one run
        // covers rotation, position and scale.
        hero_->setAnimation(0, "walk", true);
        hero_->addAnimation(0, "wave", false);

        const skel::Bone* arm = hero_->findBone("arm");
        float turned = 0, scaled = 1;
        for (int f = 0; f < 150; ++f) {
            frames(1);
            // The offset is added as it stands and does not turn with the bone: at rest the arm is
            // turned 90 degrees, yet (60, 20) plus (5, -3) gives (65, 17).
            const eng::Vec2 expected = arm->getWorldPosition() + eng::Vec2(5, -3);
            ASSERT_NEAR(sprite->getPositionX(), expected.x, 1e-4) << f;
            ASSERT_NEAR(sprite->getPositionY(), expected.y, 1e-4) << f;
            // Bone and node angles run in opposite directions, hence the sign: an arm at 90
            // degrees gives the sprite -90.
            ASSERT_FLOAT_EQ(sprite->getRotation(), rotation ? -arm->getWorldRotationX() : 0.0f);
            ASSERT_FLOAT_EQ(sprite->getScaleX(), arm->getWorldScaleX());
            ASSERT_FLOAT_EQ(sprite->getScaleY(), arm->getWorldScaleY());
            // 90 is the arm's angle at rest. The largest values are kept because "walk" turns the
            // arm back again before the loop ends.
            turned = std::max(turned, arm->getWorldRotationX() - 90.0f);
            scaled = std::max(scaled, arm->getWorldScaleX());
        }
        // The bone did move, turn and grow meanwhile.
        EXPECT_GT(turned, 20.0f);
        EXPECT_GT(scaled, 1.2f);
        // At rest x would be 60 + 5 = 65, so more than 65.5 needs the movement from "wave".
        EXPECT_GT(sprite->getPositionX(), 65.5f);
        sprite->removeFromParent();
        // Brings the skeleton back to rest, so the second pass starts from the same pose as the
        // first.
        hero_->clearTracks();
        hero_->setToSetupPose();
    }
}

TEST_F(SkeletonSpriteTest, AnUnknownBoneIsNotFollowed) {
    SkeletonSprite* sprite = SkeletonSprite::create("shadow.png", hero_);
    sprite->setPosition(7, 9);
    sprite->AttachBone("tail", 0, 0);
    frames(3);
    EXPECT_FALSE(sprite->isFollowingBone());
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(7, 9));

    sprite->AttachBone("arm", 0, 0);
    frames(1);
    // With a zero offset this is the arm's own place at rest.
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(60, 20));
    sprite->AttachBone("tail", 0, 0);  // switched to nothing: stays where it was
    sprite->setPosition(1, 1);
    frames(2);
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(1, 1));
}

TEST_F(SkeletonSpriteTest, ASpriteMovedAwayFromItsSkeletonNoLongerFollowsIt) {
    RefPtr<SkeletonSprite> sprite(SkeletonSprite::create("shadow.png", hero_));
    sprite->AttachBone("arm", 0, 0);
    frames(1);
    // Passing false keeps the sprite's scheduled update, so it runs again under the new parent and
    // has to notice that the skeleton is gone.
    sprite->removeFromParentAndCleanup(false);
    hero_->removeFromParent();  // the skeleton and its bones are gone
    hero_ = nullptr;
    // Empties the pool so that no reference left there can keep the skeleton alive for the rest of
    // the test.
    eng::AutoreleasePool::current().drain();
    sprite->setPosition(3, 4);
    scene_->addChild(sprite.get());
    frames(3);
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(3, 4));
    // The parent is now a plain scene, so there is no skeleton in which to look up "arm" and the
    // sprite stays put.
    sprite->AttachBone("arm", 0, 0);
    frames(1);
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(3, 4));
}

}  // namespace
