// The harness delivers the platform's lifecycle calls and tilt samples as the host would:
// to the registered application, between frames, stamped with the virtual time.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/input/Device.h"
#include "engine/core/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "tests/support/EngineFixture.h"

using namespace eng;

namespace {

// The test does nothing to register this application beyond constructing it, and the end of its
// scope has to take it out again. Both hooks append to one vector, so the comparison covers the
// order of the calls as well as their number.
struct RecordingApp : Application {
    std::vector<std::string> calls;
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

using HarnessLifecycleTest = EngineFixture;

TEST_F(HarnessLifecycleTest, BackgroundAndForegroundReachTheRegisteredApplication) {
    enterBackground();  // none registered yet: nothing to call, nothing breaks
    enterForeground();
    {
        RecordingApp app;
        enterBackground();
        advance(10);
        enterForeground();
        EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
    // By now the application is destroyed, so this call would reach a dangling pointer if its
    // registration had outlived it.
    enterBackground();
}

TEST_F(HarnessLifecycleTest, TiltSamplesCarryTheVirtualTime) {
    runScene(Scene::create());
    Device::setAccelerometerEnabled(true);
    std::vector<Acceleration> seen;
    auto* l =
        EventListenerAcceleration::create([&](Acceleration* a, Event*) { seen.push_back(*a); });
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    advance(0.5);
    tilt(0.25, -0.5, -1);
    advance(0.5);
    tilt(0, 0, -1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[0].x, 0.25);
    EXPECT_DOUBLE_EQ(seen[0].y, -0.5);
    EXPECT_DOUBLE_EQ(seen[0].z, -1);
    // Half a second is advanced between the two tilts, so the stamps must lie that far apart. No
    // time passes after the second tilt, so its stamp must also equal the current time.
    EXPECT_NEAR(seen[1].timestamp - seen[0].timestamp, 0.5, 1e-9);
    EXPECT_NEAR(seen[1].timestamp, now(), 1e-9);
}

}  // namespace
