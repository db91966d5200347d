// Without its iris picture the wipe draws nothing of its own but keeps its timeline: the
// swap at half time, the end at full time, and no input in between.

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/input/EventDispatcher.h"
#include "engine/core/input/EventListenerKeyboard.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine_ext/RoundFadeTransition.h"
#include "tests/support/EngineFixture.h"

using eng::RefPtr;
using eng::Scene;

namespace {

class RoundFadeWithoutIrisTest : public EngineFixture {
  protected:
    // A scene whose layer counts the touches and back keys it hears.
    Scene* listening(int* events) {
        Scene* scene = Scene::create();
        eng::Layer* layer = eng::Layer::create();
        scene->addChild(layer);
        auto* touches = eng::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [events](eng::Touch*, eng::Event*) {
            ++*events;
            return true;
        };
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyReleased = [events](eng::KeyCode, eng::Event*) { ++*events; };
        eng::EventDispatcher* dispatcher = director()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(touches, layer);
        dispatcher->addEventListenerWithSceneGraphPriority(keys, layer);
        return scene;
    }
};

TEST_F(RoundFadeWithoutIrisTest, KeepsItsTimelineAndInputStaysOff) {
    int heardA = 0, heardB = 0;
    runScene(listening(&heardA));
    RefPtr<Scene> a(director()->getRunningScene());
    RefPtr<Scene> b(listening(&heardB));
    clearLog();
    const double t0 = now();
    director()->replaceScene(RoundFadeTransition::create(1.0f, b.get()));
    frames(1);
    EXPECT_EQ(logCount("OrvTransitionRoundFade.png"), 1u);

    const double dt = director()->getAnimationInterval();
    double swappedAt = -1, runningAt = -1;
    int heardDuringWipe = -1;
    while (runningAt < 0 && now() < t0 + 2.0) {
        tap(384, 512);
        backKey();
        frames(1);
        const double t = now() - dt - t0;  // the frame just run
        if (swappedAt < 0 && b->isVisible() && !a->isVisible()) swappedAt = t;
        if (director()->getRunningScene() == b.get()) {
            runningAt = t;
            heardDuringWipe = heardA + heardB;
        }
    }
    EXPECT_NEAR(swappedAt, 0.5 + dt, dt + 1e-9);
    EXPECT_NEAR(runningAt, 1.0 + dt, 2 * dt + 1e-9);
    EXPECT_EQ(heardDuringWipe, 0);

    // Input is back with the new scene.
    tap(384, 512);
    backKey();
    EXPECT_EQ(heardA, 0);
    EXPECT_EQ(heardB, 2);
    EXPECT_EQ(logCount("OrvTransitionRoundFade.png"), 1u);
}

}  // namespace
