// The first scene takes the stored ratio too, whichever call puts it on screen.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/UserDefault.h"
#include "engine_ext/SceneChangeHook.h"
#include "tests/support/EngineFixture.h"

namespace {

// One way of putting a scene on screen; the name only labels failures.
struct FirstShow {
    const char* name;
    std::function<void(eng::Director*, eng::Scene*)> show;
};

// Tests pick a row by index, so a new row runs only if testing::Range(0, 3) below grows with it.
const FirstShow kWays[] = {
    {"run with scene", [](eng::Director* d, eng::Scene* s) { d->runWithScene(s); }},
    {"replace with none running", [](eng::Director* d, eng::Scene* s) { d->replaceScene(s); }},
    {"push", [](eng::Director* d, eng::Scene* s) { d->pushScene(s); }},
};

class HookOnTheFirstSceneTest : public EngineFixture, public testing::WithParamInterface<int> {};

// The hook and the ratio must be in place before the scene is shown, and a frame has to run before
// the director has switched it in. Only the vertical scale takes the ratio: 0.75 gives 0.75 for Y
// and leaves X at 1.
TEST_P(HookOnTheFirstSceneTest, AppliesTheRatio) {
    const FirstShow& way = kWays[GetParam()];
    SCOPED_TRACE(way.name);
    SceneChangeHook::install();
    eng::UserDefault::getInstance()->setFloatForKey("Scale_Ratio", 0.75f);
    ASSERT_EQ(director()->getRunningScene(), nullptr);
    eng::Scene* first = eng::Scene::create();
    way.show(director(), first);
    frames(1);
    ASSERT_EQ(director()->getRunningScene(), first);
    EXPECT_FLOAT_EQ(first->getScaleY(), 0.75f);
    EXPECT_FLOAT_EQ(first->getScaleX(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(EachWay, HookOnTheFirstSceneTest, testing::Range(0, 3));

}  // namespace
