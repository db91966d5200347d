// A wipe asked for before any scene runs wipes from an empty scene.

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine_ext/RoundFadeTransition.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"

namespace {

using RoundFadeAsFirstSceneTest = EngineFixture;

// Finding the iris after the first frame shows that the wipe really runs and is not skipped for
// want of an old scene.
TEST_F(RoundFadeAsFirstSceneTest, StartsFromAnEmptySceneAndEndsOnTheNewOne) {
    ASSERT_TRUE(writePng(assetDir() + "OrvTransitionRoundFade.png", 8, 8,
                         eng::Color4B(0, 0, 0, 255)));
    ASSERT_EQ(director()->getRunningScene(), nullptr);
    // Holding a reference keeps b valid for the checks after the transition is done.
    eng::RefPtr<eng::Scene> b(eng::Scene::create());
    RoundFadeTransition* t = RoundFadeTransition::create(1.0f, b.get());
    ASSERT_NE(t, nullptr);
    director()->runWithScene(t);
    frames(1);
    ASSERT_EQ(director()->getRunningScene(), t);
    EXPECT_NE(t->getChildByTag(RoundFadeTransition::kIrisTag), nullptr);
    // The extra 0.1 s leaves room for the frame in which the director takes over the new scene.
    advance(1.1);
    EXPECT_EQ(director()->getRunningScene(), b.get());
    EXPECT_TRUE(b->isVisible());
}

}  // namespace
