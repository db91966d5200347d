/*
 * Checks what a scene switch does to vertical scale and to running actions once SceneChangeHook is
 * installed. A request to the director only takes effect on a later frame, so the tests request,
 * step frames and then compare the two scenes: the outgoing one is back at 1, the incoming one has
 * the stored "Scale_Ratio". That ratio is read from the user defaults, which the tests fill before
 * the switch. The last two tests use drifting scenes to tell the scene node's own actions from
 * those of its children.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "engine/core/actions/MoveBy.h"
#include "engine/core/actions/RepeatForever.h"
#include "engine/platform/UserDefault.h"
#include "engine_ext/SceneChangeHook.h"
#include "tests/support/EngineFixture.h"

using eng::RefPtr;
using eng::Scene;

namespace {

class SceneChangeHookTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Has to come before the first runScene, because running the first scene already counts as
        // a switch and gets the ratio.
        SceneChangeHook::install();
    }

    static void storeRatio(float ratio) {
        eng::UserDefault::getInstance()->setFloatForKey("Scale_Ratio", ratio);
    }

    // A scene whose node and whose child each run an endless drift to the right.
    static Scene* drifting(eng::Node** child = nullptr) {
        // Both moves add 60 units a second to x, so a test can tell from the position alone
        // whether the node's action still runs.
        Scene* scene = Scene::create();
        eng::Node* c = eng::Node::create();
        scene->addChild(c);
        scene->runAction(eng::RepeatForever::create(eng::MoveBy::create(1, eng::Vec2(60, 0))));
        c->runAction(eng::RepeatForever::create(eng::MoveBy::create(1, eng::Vec2(60, 0))));
        if (child) *child = c;
        return scene;
    }
};

TEST_F(SceneChangeHookTest, EverySwitchResetsTheOutgoingAndScalesTheIncoming) {
    storeRatio(0.8f);
    RefPtr<Scene> a(Scene::create());
    RefPtr<Scene> b(Scene::create());
    RefPtr<Scene> c(Scene::create());

    runScene(a.get());  // run-with-scene pushes the first scene
    EXPECT_FLOAT_EQ(a->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(a->getScaleX(), 1.0f);

    struct Step {
        const char* what;
        std::function<void()> request;
        Scene* out;
        Scene* in;
    };
    eng::Director* d = director();
    // The steps form a chain and depend on their order: b comes in by the replace, goes out under
    // the pushed c, and comes in again when c is popped.
    const Step steps[] = {
        {"replace", [&] { d->replaceScene(b.get()); }, a.get(), b.get()},
        {"push", [&] { d->pushScene(c.get()); }, b.get(), c.get()},
        {"pop", [&] { d->popScene(); }, c.get(), b.get()},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Neither 0.5 nor 0.3 is a value the switch should leave behind, so a scale that was not
        // written shows up as a failure.
        s.out->setScaleY(0.5f);  // as a screen's tall-screen fit would
        s.in->setScaleY(0.3f);
        s.request();
        EXPECT_FLOAT_EQ(s.in->getScaleY(), 0.3f) << "nothing happens before the switch";
        frames(1);
        EXPECT_EQ(d->getRunningScene(), s.in);
        EXPECT_FLOAT_EQ(s.out->getScaleY(), 1.0f);
        EXPECT_FLOAT_EQ(s.in->getScaleY(), 0.8f);
    }
}

TEST_F(SceneChangeHookTest, ATransitionTakesTheRatioAtItsStartAndItsSceneAtItsEnd) {
    storeRatio(0.9f);
    RefPtr<Scene> a(Scene::create());
    runScene(a.get());
    a->setScaleY(0.7f);
    RefPtr<Scene> b(Scene::create());
    // A transition makes two switches: a to t at the start, then t to b after its 1 s. The ratio
    // therefore goes to t first, while b keeps 1 until it becomes the running scene itself.
    RefPtr<eng::TransitionScene> t(eng::TransitionScene::create(1.0, b.get()));
    director()->replaceScene(t.get());
    frames(1);
    EXPECT_FLOAT_EQ(a->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(t->getScaleY(), 0.9f);
    EXPECT_FLOAT_EQ(b->getScaleY(), 1.0f);
    t->setScaleY(0.6f);
    advance(1.1);
    ASSERT_EQ(director()->getRunningScene(), b.get());
    EXPECT_FLOAT_EQ(t->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(b->getScaleY(), 0.9f);
}

TEST_F(SceneChangeHookTest, TheIncomingScaleFollowsTheStoredRatioOrOne) {
    struct Case {
        bool stored;
        float ratio;
        float expected;
    };
    // With the key deleted the scale falls back to 1, and 1.25 shows that a ratio above 1 is not
    // cut down. Each pass replaces the scene of the pass before.
    for (const Case& c : {Case{false, 0, 1.0f}, Case{true, 1.0f, 1.0f}, Case{true, 0.8f, 0.8f},
                          Case{true, 1.25f, 1.25f}}) {
        SCOPED_TRACE(c.expected);
        if (c.stored)
            storeRatio(c.ratio);
        else
            eng::UserDefault::getInstance()->deleteValueForKey("Scale_Ratio");
        Scene* next = Scene::create();
        // Differs from all the expected values, so even the cases that expect 1 need a real write.
        next->setScaleY(0.5f);
        runScene(next);
        EXPECT_FLOAT_EQ(next->getScaleY(), c.expected);
    }
}

TEST_F(SceneChangeHookTest, TheSceneNodeStopsAtTheSwitchWhileItsChildrenRunUntilCleanUp) {
    eng::Node* child = nullptr;
    RefPtr<Scene> a(drifting(&child));
    RefPtr<eng::Node> keepChild(child);
    runScene(a.get());
    advance(0.5);

    // Through a transition the old scene goes on running until the transition ends.
    RefPtr<Scene> b(Scene::create());
    director()->replaceScene(eng::TransitionScene::create(1.0, b.get()));
    frames(1);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    const float sceneX = a->getPositionX();
    const float childX = child->getPositionX();
    advance(0.5);
    EXPECT_EQ(a->getPositionX(), sceneX);
    // At 60 units a second the child covers about 30 in 0.5 s; asking for more than 20 leaves room
    // for frame rounding.
    EXPECT_GT(child->getPositionX(), childX + 20);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    // Together with the 0.5 s above this makes 1.1 s, just past the 1 s transition.
    advance(0.6);
    ASSERT_EQ(director()->getRunningScene(), b.get());
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);  // the engine's clean-up
}

TEST_F(SceneChangeHookTest, APushedOverSceneKeepsItsChildrensActionsForThePop) {
    eng::Node* child = nullptr;
    RefPtr<Scene> a(drifting(&child));
    RefPtr<eng::Node> keepChild(child);
    runScene(a.get());
    advance(0.5);

    director()->pushScene(Scene::create());
    frames(1);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);

    director()->popScene();
    frames(1);
    // Measured after the pop, so only movement since the return counts: the child's action carries
    // on, while the scene's own was removed at the push and does not come back.
    const float sceneX = a->getPositionX();
    const float childX = child->getPositionX();
    advance(0.5);
    EXPECT_EQ(a->getPositionX(), sceneX);
    EXPECT_GT(child->getPositionX(), childX + 20);
}

}  // namespace
