// Keys (the back key) and tilt samples with the device's accelerometer switch.
#include "tests/engine/input/InputFixture.h"

namespace eng::testing {
namespace {

using KeyboardInput = InputFixture;

// Returns a listener that is not registered yet; the caller chooses its node. The log is captured
// by reference and must outlive the listener.
EventListenerKeyboard* keyRecorder(Lines& log, const std::string& name) {
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&log, name](KeyCode k, Event*) {
        log.push_back(name + (k == KeyCode::KEY_BACK ? ":press back" : ":press other"));
    };
    l->onKeyReleased = [&log, name](KeyCode k, Event*) {
        log.push_back(name + (k == KeyCode::KEY_BACK ? ":release back" : ":release other"));
    };
    return l;
}

// Keys follow the same top-first order as touches: popup at z 10 comes before screen at z 0. Both
// receive each event, since a key handler returns nothing and so claims nothing.
TEST_F(KeyboardInput, BackKeyReachesEnabledListenersInOrder) {
    auto* screen = keyRecorder(log(), "screen");
    auto* popup = keyRecorder(log(), "popup");
    auto* off = keyRecorder(log(), "off");
    dispatcher().addEventListenerWithSceneGraphPriority(screen, node(root(), "screen", 0));
    dispatcher().addEventListenerWithSceneGraphPriority(popup, node(root(), "popup", 10));
    dispatcher().addEventListenerWithSceneGraphPriority(off, node(root(), "off", 20));
    // Switched off after registration. At z 20 it would otherwise be the first name in the log.
    off->setEnabled(false);
    dispatcher().dispatchKey(KeyCode::KEY_BACK, true);
    dispatcher().dispatchKey(KeyCode::KEY_BACK, false);
    // A key other than back still reaches the listeners, and the recorder logs it as other.
    dispatcher().dispatchKey(KeyCode::KEY_MENU, false);
    EXPECT_EQ(take(), (Lines{"popup:press back", "screen:press back", "popup:release back",
                             "screen:release back", "popup:release other", "screen:release other"}));
}

TEST_F(KeyboardInput, ListenerWithOnlyReleasedIgnoresPresses) {
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [this](KeyCode, Event*) { log().push_back("released"); };
    dispatcher().addEventListenerWithSceneGraphPriority(l, node(root(), "n"));
    // No onKeyPressed is set, so the press is passed over without a call and leaves no entry.
    dispatcher().dispatchKey(KeyCode::KEY_BACK, true);
    dispatcher().dispatchKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(take(), (Lines{"released"}));
}

TEST_F(KeyboardInput, BackKeyHandlerMayRemoveItsOwnScreen) {
    Node* screen = node(root(), "screen");
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [this, screen](KeyCode, Event*) {
        // Removing the screen and draining the pool drops the references held by the tree and the
        // pool. Reading the name afterwards works because the dispatcher keeps the node alive
        // until the handler returns.
        screen->removeFromParent();
        AutoreleasePool::current().drain();
        log().push_back(screen->getName());
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, screen);
    dispatcher().dispatchKey(KeyCode::KEY_BACK, false);
    // The listener went away with its node, so the second release finds nobody and the name is
    // logged once.
    dispatcher().dispatchKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(take(), (Lines{"screen"}));
}

using TiltInput = InputFixture;

// Writes each axis in whole tenths, cut towards zero, followed by the timestamp: {0.5, -0.2, -1.0,
// 2} becomes "t 5,-2,-10 @2".
EventListenerAcceleration* tiltRecorder(Lines& log, const std::string& name) {
    return EventListenerAcceleration::create([&log, name](Acceleration* a, Event*) {
        log.push_back(name + " " + std::to_string(static_cast<int>(a->x * 10)) + "," +
                      std::to_string(static_cast<int>(a->y * 10)) + "," +
                      std::to_string(static_cast<int>(a->z * 10)) + " @" +
                      std::to_string(static_cast<int>(a->timestamp)));
    });
}

TEST_F(TiltInput, SamplesArriveOnlyWhileTheAccelerometerIsOn) {
    dispatcher().addEventListenerWithSceneGraphPriority(tiltRecorder(log(), "t"), node(root(), "n"));
    EXPECT_FALSE(Device::isAccelerometerEnabled());
    // The three samples differ in their timestamps alone, so the @2 in the log tells that the
    // middle one got through.
    dispatcher().dispatchAcceleration({0.5, -0.2, -1.0, 1});
    Device::setAccelerometerEnabled(true);
    dispatcher().dispatchAcceleration({0.5, -0.2, -1.0, 2});
    Device::setAccelerometerEnabled(false);
    dispatcher().dispatchAcceleration({0.5, -0.2, -1.0, 3});
    EXPECT_EQ(take(), (Lines{"t 5,-2,-10 @2"}));
}

TEST_F(TiltInput, GlobalSwitchOffDropsSamplesToo) {
    // The accelerometer is on, which leaves the dispatcher's own switch as the reason for the
    // loss.
    Device::setAccelerometerEnabled(true);
    dispatcher().addEventListenerWithFixedPriority(tiltRecorder(log(), "t"), 1);
    dispatcher().setEnabled(false);
    dispatcher().dispatchAcceleration({1, 0, 0, 1});
    // Input is switched on again before the log is checked, so a sample held back for later
    // delivery would have had its chance to show.
    dispatcher().setEnabled(true);
    EXPECT_TRUE(log().empty());
}

TEST_F(TiltInput, IntervalIsRecordedAndPositive) {
    Device::setAccelerometerInterval(0.05);
    EXPECT_DOUBLE_EQ(Device::getAccelerometerInterval(), 0.05);
    // Zero is not accepted as an interval: the earlier 0.05 stays in force.
    Device::setAccelerometerInterval(0);
    EXPECT_DOUBLE_EQ(Device::getAccelerometerInterval(), 0.05);
    // Reset puts back both settings, the switch to off and the interval to 1/60 of a second.
    Device::reset();
    EXPECT_FALSE(Device::isAccelerometerEnabled());
    EXPECT_DOUBLE_EQ(Device::getAccelerometerInterval(), 1.0 / 60);
}

}  // namespace
}  // namespace eng::testing
