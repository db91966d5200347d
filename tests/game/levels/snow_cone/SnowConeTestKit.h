#pragma once

// What the first snow-cone scene's tests share: pictures of chosen sizes for every part the
// scene hit-tests, an endless particle file, the scene opened, and steppers that bring it
// from one stage to the next the way a child would (taps, drags and tilts at the parts).

#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/input/Device.h"
#include "engine/render/ProgressTimer.h"
#include "levels/snow_cone/Phase4_Part1.h"
#include "levels/snow_cone/SnowConeState.h"
#include "tests/game/shell/BaseScreenTestKit.h"

namespace snow {

constexpr int kHand = 1;
constexpr int kAuto = 2;
constexpr double kFrame = 1.0 / 60;
constexpr double kNear = 1.5 / 60;  // "on time" within a frame and a half

class SnowConeFixture : public sh2::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        resetSnowConeState();
        const std::vector<std::pair<const char*, std::pair<int, int>>> sizes = {
            {"next.png", {100, 100}},
            {"P1_FridgePart4_0.png", {100, 100}},
            {"P1_FridgePart4_1.png", {100, 100}},
            {"P4_trea.png", {360, 140}},
            {"Common_KniefButton.png", {200, 200}},
            {"Mixer_Used_1_2.png", {120, 160}},  // hand-cranked: jug
            {"Mixer_Used_1_3.png", {110, 150}},  // ice cup
            {"Mixer_Used_1_4.png", {200, 60}},   // lid
            {"Mixer_Used_1_5.png", {40, 140}},   // handle
            {"Mixer_Used_1_6.png", {200, 180}},  // hopper
            {"Mixer_Used_2_2.png", {150, 200}},  // automatic: jug
            {"Mixer_Used_2_3.png", {200, 60}},   // lid
            {"Mixer_Used_2_4.png", {60, 60}},    // switch
            {"Mixer_Used_2_5.png", {60, 60}},
            {"p2_s1_bowl_1.png", {200, 150}},
            {"p2_s1_ice_cube.png", {30, 30}},
        };
        for (const auto& [file, size] : sizes) picture(file, size.first, size.second);
        writeFile("makeice_Particl.plist",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>duration</key><real>-1</real>"
                  "<key>maxParticles</key><integer>20</integer>"
                  "<key>particleLifespan</key><real>0.5</real>"
                  "</dict></plist>");
    }
    void TearDown() override {
        s = nullptr;
        resetSnowConeState();
        ScreenFixture::TearDown();
    }

    // A fresh scene. A plain replace does not switch the dispatcher on as the real ways in
    // (transitions) do, and a scene left under its lock leaves it off.
    Phase4_Part1* open() {
        director()->getEventDispatcher()->setEnabled(true);
        runScene(Phase4_Part1::createScene());
        s = screen<Phase4_Part1>();
        return s;
    }

    // --- input at layer points ---------------------------------------------------------
    eng::Vec2 viewAt(const eng::Vec2& layerPoint) const {
        return director()->convertToUI(s->convertToWorldSpace(layerPoint));
    }
    void tapAt(const eng::Vec2& p) {
        const eng::Vec2 v = viewAt(p);
        tap(v.x, v.y);
    }
    // Begins on the node's centre, moves in a few steps to the layer point, lifts there.
    void drag(const eng::Node* node, const eng::Vec2& to, bool lift = true) {
        const eng::Vec2 from = viewPointOf(node);
        const eng::Vec2 end = viewAt(to);
        touchBegin(0, from.x, from.y);
        for (int i = 1; i <= 4; ++i) {
            const eng::Vec2 v = from + (end - from) * (i / 4.0f);
            touchMove(0, v.x, v.y);
        }
        if (lift) touchEnd(0, end.x, end.y);
    }
    void tilt(double x, int samples = 1) {
        for (int i = 0; i < samples; ++i) {
            EngineFixture::tilt(x, 0, 0);
            frames(1);
        }
    }

    // --- the way through, stage by stage -------------------------------------------------
    eng::Sprite* freezerSwitch() const { return s->getFreezer().parts[3]; }
    float percent() const { return s->getFreezer().bar->getPercentage(); }
    // Switch on, let the bar run `run` s, switch off.
    void runFreezer(double run) {
        tapNode(freezerSwitch());
        advance(run);
        tapNode(freezerSwitch());
    }
    // Stopped inside the window; then the popup's buttons have come to rest and the 4 s
    // lock is over.
    void freezeCubes() {
        runFreezer(3.2);
        ASSERT_EQ(freezerSwitch()->getOpacity(), 254);
        advance(4.1);
        ASSERT_TRUE(dispatcherOn());
    }
    // The popup's button for the machine; the machine slid in, its 3 s lock over.
    void choose(int kind) {
        tapNode(s->getPopup().buttons[kind - 1]);
        ASSERT_EQ(s->getMachine().kind, kind);
        advance(3.1);
    }
    void openLid() {
        tapNode(s->lid());
        advance(0.6);
    }
    eng::Vec2 trayDropPoint() const {
        return s->getMachine().kind == kHand ? eng::Vec2(234, 763) : eng::Vec2(316, 687);
    }
    void dropTrayOnMachine() {
        drag(s->getTray(), trayDropPoint());
        advance(0.3);
    }
    void pourByTap() {
        tapNode(s->getTray());
        advance(3.1);
    }
    // Hand-cranked: ready to crank; automatic: the switch ready.
    void closeLid() {
        tapNode(s->lid());
        advance(3.8);
    }
    // One crank: grab the handle, pull 40 down, lift after the 1 s lock.
    void crankOnce() {
        const eng::Vec2 grab = viewPointOf(s->handle());
        touchBegin(0, grab.x, grab.y);
        touchMove(0, grab.x, grab.y + 40);
        advance(1.1);
        touchEnd(0, grab.x, grab.y + 40);
    }
    // Until the jug stands beside the bowl with tag 768 and touch is back.
    void crush() {
        if (s->getMachine().kind == kHand) {
            for (int i = 0; i < 3; ++i) crankOnce();
            advance(5.3);
        } else {
            tapNode(s->mixerSwitch());
            advance(6.2);
        }
        ASSERT_EQ(s->jug()->getTag(), 768);
        ASSERT_TRUE(dispatcherOn());
    }
    // To the point where the jug is parked: the machine built, loaded, closed and crushed.
    void upToTheJug(int kind) {
        open();
        freezeCubes();
        choose(kind);
        openLid();
        dropTrayOnMachine();
        pourByTap();
        closeLid();
        crush();
    }
    void dropJugAtBowl() {
        drag(s->jug(), eng::Vec2(601, 535));
        advance(1.1);
    }

    // --- sound -------------------------------------------------------------------------
    // The time of the first play of the file since `from`; -1 when none.
    double playedAt(const std::string& file, double from = 0) const {
        for (const eng::AudioEvent& e : effectsOf(file))
            if (e.time >= from - 1e-9) return e.time;
        return -1;
    }
    size_t playsOf(const std::string& file) const { return effectsOf(file).size(); }

    Phase4_Part1* s = nullptr;
};

}  // namespace snow
