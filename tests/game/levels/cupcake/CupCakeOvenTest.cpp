#include <string>
#include <vector>

#include "CupcakeKit.h"

namespace {

using namespace cupcake_test;
using eng::AudioEvent;
using Files = std::vector<std::string>;

class CupCakeOvenTest : public CupcakeFixture {
protected:
    // The oven's controls that answer a tap now (opacity 255), in the handler's order.
    std::vector<std::string> usable() const {
        const std::pair<int, const char*> controls[] = {
            {kOpenButton, "open"},
            {kCloseButton, "close"},
            {kTemperatureKnob, "temperature"},
            {kTimerKnob, "timer"},
        };
        std::vector<std::string> out;
        for (const auto& [part, name] : controls)
            if (view->getOvenPart(part)->getOpacity() == 255) out.push_back(name);
        return out;
    }
    eng::Vec2 partAt(int part) const { return view->getOvenPart(part)->getPosition(); }
    // Steps until touch is back; how long it was off, from `since`.
    double lockFrom(double since) {
        EXPECT_TRUE(stepUntil([this] { return dispatcherOn(); }, 8));
        return now() - since;
    }
};

// Every control works only in its turn. Each state: the controls usable, the hint, the tap
// and its sounds, and how long touch is off after it.
TEST_F(CupCakeOvenTest, TheOvenIsUsedControlByControlInItsTurn) {
    open();
    playToOven();
    const Files onOff = {"Oven on-off.mp3", "Oven open.mp3", "Tap button.mp3"};
    const Files knob = {"Oven button turn.mp3", "Tap button.mp3"};
    struct Row {
        const char* state;
        std::vector<std::string> usable;
        int marker;  // the oven part the marker is on; -1: the hand on the tray
        const char* tap;
        Files sounds;
        double lock;
    };
    const std::vector<Row> rows = {
        {"shut, tray below the oven", {"open"}, kOpenButton, "open", onOff, 1.0},
        {"tray in front of the oven", {}, -1, "tray", {"Tap button.mp3"}, 1.0},
        {"tray inside, door open",
         {"close"},
         kCloseButton,
         "close",
         {"Oven on-off.mp3", "Oven close.mp3", "Tap button.mp3"},
         1.0},
        {"shut, temperature not set", {"temperature"}, kTemperatureKnob, "temperature", knob, 0.5},
        {"temperature set", {"timer"}, kTimerKnob, "timer", knob, 6.0},
        {"baked", {"timer"}, kTimerKnob, "timer", knob, 0.5},
        {"timer back at 0",
         {"temperature"},
         kTemperatureKnob,
         "temperature",
         {"Oven button turn.mp3", "Tap button.mp3",
          "press the open button to take the cup cakes out.mp3"},
         1.0},
        {"ready to unload", {"open"}, kOpenButton, "open", onOff, 1.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.state);
        untilIdle(view->getTray());
        for (int part : {kDoor, kTemperatureKnob, kTimerKnob, kHeater})
            untilIdle(view->getOvenPart(part));
        EXPECT_EQ(usable(), r.usable);
        if (r.marker >= 0) {
            EXPECT_EQ(view->getHintMarker1()->getPosition(), partAt(r.marker));
        } else {
            // Rising over the tray from 50 above it, 150 a second.
            const eng::Vec2 hand = view->getHintHand()->getPosition();
            const eng::Vec2 tray = view->getTray()->getPosition();
            EXPECT_NEAR(hand.x, tray.x, 1e-3);
            EXPECT_GE(hand.y, tray.y + 50 - 1e-3);
            EXPECT_LE(hand.y, tray.y + 200 + 1e-3);
        }
        const size_t before = playCount();
        const double tap = now();
        const std::string what = r.tap;
        if (what == "tray") {
            tapAt(inLayer(view->getTray()));
        } else {
            const int part = what == "open"          ? kOpenButton
                             : what == "close"       ? kCloseButton
                             : what == "temperature" ? kTemperatureKnob
                                                     : kTimerKnob;
            tapOvenPart(part);
        }
        EXPECT_EQ(playedSince(before), r.sounds);
        EXPECT_EQ(view->getHintMarker1()->getPositionX(), kParking.x);
        EXPECT_NEAR(lockFrom(tap), r.lock, 1.5 * frame());
        frames(1);
    }
}

// The door, the tray and the buttons' pictures through the first opening, the loading and
// the closing; the knobs turn by a drawn angle and back to 0.
TEST_F(CupCakeOvenTest, TheDoorTheTrayAndTheKnobsMoveAsEachTapSays) {
    open();
    playToOven();
    eng::Sprite* tray = view->getTray();
    eng::Sprite* door = view->getOvenPart(kDoor);
    EXPECT_EQ(tray->getPosition(), eng::Vec2(550.25f, -500));
    tapOvenPart(kOpenButton);
    EXPECT_EQ(pictureOf(view->getOvenPart(kOpenButton)), "Cupcake_Oven_2_1.png");
    EXPECT_EQ(pictureOf(view->getOvenPart(kCloseButton)), "Cupcake_Oven_3_1.png");
    EXPECT_EQ(view->getOvenPart(kCloseButton)->getOpacity(), 254);
    for (int n = 1; n <= 3; ++n) {
        advance(0.1);
        EXPECT_EQ(pictureOf(door), "Cupcake_Oven_5_" + std::to_string(n) + ".png");
    }
    advance(0.5 + 2 * frame());
    EXPECT_EQ(tray->getPosition(), eng::Vec2(550.25f, 170));
    untilTouchOn();

    tapAt(inLayer(tray));
    EXPECT_EQ(tray->getOpacity(), 254);
    advance(0.5 + 2 * frame());
    EXPECT_EQ(tray->getPosition(), eng::Vec2(522.75f, 367));
    EXPECT_FLOAT_EQ(tray->getScale(), 0.5f);
    EXPECT_EQ(tray->getLocalZOrder(), 1);  // the heater and the door over it
    untilTouchOn();

    tapOvenPart(kCloseButton);
    // Usable at once, without waiting for the door.
    EXPECT_EQ(view->getOvenPart(kTemperatureKnob)->getOpacity(), 255);
    EXPECT_EQ(pictureOf(view->getOvenPart(kOpenButton)), "Cupcake_Oven_2_0.png");
    EXPECT_EQ(pictureOf(view->getOvenPart(kCloseButton)), "Cupcake_Oven_3_0.png");
    advance(0.3 + 2 * frame());
    EXPECT_EQ(pictureOf(door), "Cupcake_Oven_5_0.png");
    untilTouchOn();

    for (int part : {kTemperatureKnob, kTimerKnob}) {
        SCOPED_TRACE(part);
        tapOvenPart(part);
        advance(0.4 + 2 * frame());
        const float angle = view->getOvenPart(part)->getRotation();
        EXPECT_GE(angle, part == kTemperatureKnob ? 30 : 40);
        EXPECT_LT(angle, 90);
        untilTouchOn();
    }
    untilIdle(view->getOvenPart(kHeater));
    for (int part : {kTimerKnob, kTemperatureKnob}) {
        SCOPED_TRACE(part);
        tapOvenPart(part);
        advance(0.4 + 2 * frame());
        EXPECT_FLOAT_EQ(view->getOvenPart(part)->getRotation(), 0);
        untilTouchOn();
    }
    untilIdle(view->getOvenPart(kHeater));
    EXPECT_EQ(view->getOvenPart(kHeater)->getOpacity(), 0);
}

// The baking sequence on the heater, timed from the timer tap: four steps of the cakes'
// pictures, baked at 4.5 s, the timer usable at 5.5 s, touch back at 6 s.
TEST_F(CupCakeOvenTest, TheCakesBakeInFourStepsWhileTheHeaterGlows) {
    open();
    playToOven();
    loadOven();
    tapOvenPart(kTemperatureKnob);
    untilTouchOn();
    const double start = now();
    tapOvenPart(kTimerKnob);
    eng::Sprite* heater = view->getOvenPart(kHeater);
    struct Step {
        double at;
        int heaterOpacity;
        const char* heaterPicture;
        int cake;
        bool baked;
        bool timerUsable;
    };
    const Step steps[] = {
        {0.45, 0, "Cupcake_Oven_4_0.png", 1, false, false},
        {1.55, 255, "Cupcake_Oven_4_1.png", 2, false, false},
        {2.55, 150, "Cupcake_Oven_4_1.png", 3, false, false},
        {3.55, 255, "Cupcake_Oven_4_2.png", 4, false, false},
        {4.45, -1, "Cupcake_Oven_4_2.png", 4, false, false},
        {4.55, 150, "Cupcake_Oven_4_2.png", 5, true, false},
        {5.45, -1, "Cupcake_Oven_4_2.png", 5, true, false},
        {5.55, 255, "Cupcake_Oven_4_2.png", 5, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        at(start - t0 + s.at);
        // Just past a fade's end, the next fade has begun.
        if (s.heaterOpacity >= 0) {
            EXPECT_NEAR(heater->getOpacity(), s.heaterOpacity, 8);
        }
        EXPECT_EQ(pictureOf(heater), s.heaterPicture);
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(pictureOf(view->getCupPart(c, kCake)),
                      "Cupcake_CakeBaking_" + std::to_string(s.cake) + ".png");
        EXPECT_EQ(view->getTray()->getTag() == kBaked, s.baked);
        EXPECT_EQ(view->getOvenPart(kTimerKnob)->getOpacity() == 255, s.timerUsable);
        EXPECT_FALSE(dispatcherOn());
    }
    EXPECT_NEAR(firstPlay("Oven sound.mp3", start) - start, 0.5, 1.5 * frame());
    EXPECT_NEAR(firstPlay(kBakedVoice, start) - start, 4.5, 1.5 * frame());
    EXPECT_NEAR(firstPlay("Oven time Finish.mp3", start) - start, 5.5, 1.5 * frame());
    EXPECT_EQ(view->getHintMarker1()->getPosition(), partAt(kTimerKnob));
    EXPECT_NEAR(lockFrom(start), 6.0, 1.5 * frame());
}

// The second opening unloads: the tray comes out into the layer, rises to the middle and
// drops away, and the toppings start 1.3 s after the tap. The open button is spent at this
// opening too, so a tap in the second after it does nothing more.
TEST_F(CupCakeOvenTest, TheSecondOpeningUnloadsOnceAndASecondTapDoesNothing) {
    open();
    playToOven();
    loadOven();
    bakeAndTurnBack();
    eng::Sprite* tray = view->getTray();
    const double unload = now();
    tapOvenPart(kOpenButton);
    EXPECT_EQ(view->getOvenPart(kOpenButton)->getOpacity(), 254);
    EXPECT_EQ(pictureOf(view->getOvenPart(kOpenButton)), "Cupcake_Oven_2_0.png");
    advance(0.3 + 2 * frame());
    EXPECT_EQ(tray->getParent(), view);
    EXPECT_EQ(tray->getLocalZOrder(), 10);
    untilTouchOn();

    // Between 1.0 and 1.3 s after the opening: the button answers no more.
    const size_t before = playCount();
    tapOvenPart(kOpenButton);
    EXPECT_EQ(playedSince(before), Files{});
    EXPECT_LT(tray->getPositionY(), 80);  // dropping away, centred and at full size
    EXPECT_NEAR(tray->getPositionX(), 384, 1e-3);
    EXPECT_FLOAT_EQ(tray->getScale(), 1);
    ASSERT_TRUE(stepUntil([this] { return view->getDecorationPanel() == kIcing; }, 1));
    EXPECT_NEAR(now() - unload, 1.3, 2.5 * frame());
    EXPECT_EQ(view->getOvenGroup()->getPositionX(), 1500);
    EXPECT_EQ(tray->getParent(), view);
    // The burst at the middle comes 0.6 s after the door opened.
    EXPECT_NEAR(firstPlay("PARTICLE 1.mp3", unload) - unload, 0.9, 2.5 * frame());
    frames(3);
    EXPECT_EQ(effectsOf(kOvenOpenSound).size(), 2u);
}

}  // namespace
