/*
 * Checks how an Animate action takes a sprite through the pictures of an Animation: timing, loops,
 * reversal, restoring the first picture and holding on to textures. SetUp writes three frame
 * pictures 1, 2 and 3 pixels wide and a 9 pixel start picture, then puts a sprite into a running
 * scene. A test runs an action on that sprite, moves time on with frames() or advance(), and reads
 * the sprite's width to learn which picture shows. The files must exist before a sprite or
 * animation is created from them.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureCache.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"

using namespace eng;

namespace {

// Frames of different sizes, so the sprite's size tells which one shows.
class AnimateTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(writePng(assetDir() + "frame" + std::to_string(i) + ".png", i, 1, Color4B(0, 0, 0, 255)));
        ASSERT_TRUE(writePng(assetDir() + "start.png", 9, 9, Color4B(0, 0, 0, 255)));
        scene_ = Scene::create();
        sprite_ = Sprite::create("start.png");
        scene_->addChild(sprite_);
        runScene(scene_);
    }

    Animation* threeFrames(double delay) {
        return Animation::createWithFiles({"frame1.png", "frame2.png", "frame3.png"}, delay);
    }

    float shownWidth() const { return sprite_->getContentSize().width; }

    Scene* scene_ = nullptr;
    Sprite* sprite_ = nullptr;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndEndsOnTheLast) {
    Animate* animate = Animate::create(threeFrames(0.1));
    EXPECT_DOUBLE_EQ(animate->getDuration(), 0.3);
    sprite_->runAction(animate);

    // Elapsed time in the frame after runAction is 0; times below are elapsed.
    struct Step {
        int frames;
        float width;
    };
    // Frame counts add up from row to row: after 1 + 5 + 1 = 7 frames the elapsed time is 6/60 =
    // 0.1, the exact moment the second picture takes over. A picture therefore owns its start time
    // but not its end time.
    const Step steps[] = {{1, 1}, {5, 1}, {1, 2}, {6, 3}, {5, 3}};  // 0, 0.083, 0.1, 0.2, 0.283
    for (const Step& s : steps) {
        frames(s.frames);
        EXPECT_EQ(shownWidth(), s.width) << "at " << now();
    }
    frames(1);  // 0.3: done, on the last frame
    EXPECT_EQ(shownWidth(), 3);
    // One frame after the end the action must have left the sprite, while the last picture stays.
    frames(1);
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite_->getTexture()->getPath(), assetDir() + "frame3.png");
}

TEST_F(AnimateTest, RestoresTheOriginalPictureOnlyWhenAsked) {
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        // The round without restoring leaves frame 3 showing, so the start picture has to be put
        // back before the next round.
        sprite_->setTexture("start.png");
        Animation* animation = threeFrames(0.05);
        animation->setRestoreOriginalFrame(restore);
        sprite_->runAction(Animate::create(animation));
        advance(0.5);
        EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(shownWidth(), restore ? 9 : 3);
    }
}

TEST_F(AnimateTest, LoopsRepeatTheFramesWithinOneRun) {
    Animation* animation = threeFrames(0.1);
    animation->setLoops(2);
    Animate* animate = Animate::create(animation);
    EXPECT_DOUBLE_EQ(animate->getDuration(), 0.6);
    sprite_->runAction(animate);
    frames(1 + 21);  // elapsed 0.35: the second loop's frame 1
    EXPECT_EQ(shownWidth(), 1);
    // 0.45 is 0.15 into the second loop, past the 0.1 that its first picture lasts.
    frames(6);  // 0.45
    EXPECT_EQ(shownWidth(), 2);
}

// Frames hold their textures: emptying the cache does not take them from the animation.
TEST_F(AnimateTest, FramesSurviveTheCacheBeingEmptied) {
    // Draining the pool below releases autoreleased objects, so the RefPtr has to hold the
    // animation until the action takes it.
    RefPtr<Animation> animation(threeFrames(0.1));
    TextureCache::getInstance()->removeAllTextures();
    AutoreleasePool::current().drain();
    sprite_->runAction(Animate::create(animation.get()));
    advance(0.25);
    EXPECT_EQ(shownWidth(), 3);
    EXPECT_FALSE(sprite_->getTexture()->isEmpty());
}

TEST_F(AnimateTest, ReverseAndCloneKeepTheTiming) {
    Animate* animate = Animate::create(threeFrames(0.1));
    EXPECT_DOUBLE_EQ(animate->clone()->getDuration(), 0.3);
    Animate* reversed = animate->reverse();
    EXPECT_DOUBLE_EQ(reversed->getDuration(), 0.3);
    sprite_->runAction(reversed);
    // One frame leaves the elapsed time at 0, so this reads the opening picture of the reversed
    // action.
    frames(1);
    EXPECT_EQ(shownWidth(), 3);
    advance(0.4);
    EXPECT_EQ(shownWidth(), 1);
}

}  // namespace
