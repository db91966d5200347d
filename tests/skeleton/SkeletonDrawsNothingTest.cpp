// Skeletons draw nothing into render textures, even with their page picture present and an
// animation playing; visiting them is harmless.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/RenderTexture.h"
#include "skeleton/SkeletonAnimation.h"
#include "tests/skeleton/SkeletonTexts.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"

namespace {

using SkeletonDrawsNothingTest = EngineFixture;

TEST_F(SkeletonDrawsNothingTest, APlayingSkeletonLeavesTheRenderTextureClear) {
    writeFile("hero.json", skeltest::heroJson());
    writeFile("hero.atlas", skeltest::heroAtlas());
    // The page is opaque white, so any part of it that was drawn would show as non-zero bytes
    // below. Its 256 by 128 pixels match the size line of the atlas text.
    ASSERT_TRUE(writePng(assetDir() + "hero.png", 256, 128, eng::Color4B(255, 255, 255, 255)));
    eng::Scene* scene = eng::Scene::create();
    auto* hero = skel::SkeletonAnimation::createWithJsonFile("hero.json", "hero.atlas", 1);
    ASSERT_TRUE(hero->hasSkeleton());
    hero->setPosition(64, 64);
    scene->addChild(hero);
    runScene(scene);
    hero->setAnimation(0, "walk", true);
    advance(0.5);

    eng::RenderTexture* rt = eng::RenderTexture::create(128, 128);
    rt->begin();
    // The skeleton is visited twice, once as a child of the scene and once directly, so both ways
    // of reaching it between begin() and end() are covered.
    scene->visit();
    hero->visit();
    rt->end();
    for (uint8_t v : rt->getRenderer().pixels()) ASSERT_EQ(v, 0);
}

}  // namespace
