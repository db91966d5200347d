#include <gtest/gtest.h>

#include <vector>

#include "engine/core/input/Acceleration.h"
#include "engine/core/input/Device.h"
#include "shell/BaseScreen.h"
#include "tests/game/shell/BaseScreenTestKit.h"

namespace {

// A screen that uses tilt: the listener is bound at build time with the accelerometer off,
// and the screen's own step switches it on.
class TiltProbe : public BaseScreen {
  public:
    BASESCREEN_FACTORY(TiltProbe)

    bool init() override {
        if (!BaseScreen::init()) return false;
        addTiltListener();
        return true;
    }
    void onAcceleration(eng::Acceleration* acc, eng::Event*) override { samples.push_back(acc->x); }

    std::vector<double> samples;
};

using TiltListenerTest = sh2::ScreenFixture;

TEST_F(TiltListenerTest, SamplesReachTheHandlerOnlyOnceTheScreenSwitchesTheSensorOn) {
    eng::Device::setAccelerometerEnabled(true);  // left on by an earlier screen
    runScene(TiltProbe::createScene());
    auto* s = screen<TiltProbe>();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(eng::Device::isAccelerometerEnabled());
    tilt(0.1, 0, -1);
    frames(1);
    EXPECT_TRUE(s->samples.empty());

    eng::Device::setAccelerometerEnabled(true);
    tilt(0.2, 0, -1);
    tilt(-0.3, 0, -1);
    EXPECT_EQ(s->samples, (std::vector<double>{0.2, -0.3}));
}

}  // namespace
