#pragma once

// What the hammer game's tests share: the screen fixture with the game's tapped pictures,
// an optional mouse skeleton written by the test, the scene opened at a known time, the
// rounds played by taps, and readers of the sounds and of the mice's animations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "games/target/phase_9.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/TrackEntry.h"
#include "tests/game/shell/BaseScreenTestKit.h"

namespace hammer_test {

// The order tables as the game must play them: order number of mice 1-4 per set and round.
constexpr int kOrders[5][3][4] = {
    {{1, 2, 3, 4}, {2, 1, 3, 4}, {3, 2, 1, 4}}, {{2, 3, 4, 1}, {3, 1, 2, 4}, {2, 4, 1, 3}},
    {{2, 1, 3, 4}, {3, 1, 2, 4}, {3, 2, 1, 4}}, {{4, 3, 1, 2}, {3, 1, 2, 4}, {2, 4, 3, 1}},
    {{3, 1, 2, 4}, {3, 1, 2, 4}, {3, 2, 1, 4}},
};

// The slots the clothes step names, beside a "body" that gives the mouse its box.
inline std::vector<std::string> clothesSlots() {
    return {"leg_L",      "leg_R",      "cloth_1",    "cloth_2",    "cloth_3",    "cloth_4",
            "sleeve_L_1", "sleeve_R_1", "sleeve_L_3", "sleeve_R_3", "sleeve_L_4", "sleeve_R_4"};
}

// A mouse skeleton: a 120 x 160 body standing on its origin, one 10 x 10 region per slot
// given, and the four animations of the game, 1 s each.
inline std::string mouseJson(const std::vector<std::string>& slots) {
    std::string slotList = R"({ "name": "body", "bone": "root", "attachment": "body" })";
    std::string skin = R"("body": { "body": { "x": 0, "y": 80, "width": 120, "height": 160 } })";
    for (const std::string& s : slots) {
        slotList += R"(, { "name": ")" + s + R"(", "bone": "root", "attachment": ")" + s + R"(" })";
        skin += R"(, ")" + s + R"(": { ")" + s + R"(": { "width": 10, "height": 10 } })";
    }
    std::string animations;
    for (const char* name : {"Up_Down", "Down_to_UpIdeal", "Idle_EB", "Hammer_on_Head"}) {
        if (!animations.empty()) animations += ", ";
        animations += std::string("\"") + name + R"(": { "bones": { "root": { "translate": [
            { "time": 0, "x": 0, "y": 0 }, { "time": 1, "x": 0, "y": 10 } ] } } })";
    }
    return R"({ "skeleton": { "spine": "3.6.53" }, "bones": [ { "name": "root" } ], "slots": [ )" +
           slotList + R"( ], "skins": { "default": { )" + skin + R"( } }, "animations": { )" +
           animations + " } }";
}

inline std::string mouseAtlas(const std::vector<std::string>& slots) {
    std::string atlas =
        "\nTaponMouse.png\nsize: 256,256\nformat: RGBA8888\nfilter: Linear,Linear\n"
        "repeat: none\n";
    auto region = [&atlas](const std::string& name, int w, int h) {
        atlas += name + "\n  rotate: false\n  xy: 0, 0\n  size: " + std::to_string(w) + ", " +
                 std::to_string(h) + "\n  orig: " + std::to_string(w) + ", " + std::to_string(h) +
                 "\n  offset: 0, 0\n  index: -1\n";
    };
    region("body", 120, 160);
    for (const std::string& s : slots) region(s, 10, 10);
    return atlas;
}

// One animation start seen on a mouse's track 1.
struct Start {
    double time;
    int mouse;
    std::string animation;
};

class HammerFixture : public sh2::ScreenFixture {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        ScreenFixture::SetUp();
        picture("common_up.png", 100, 100);
        picture("phase9_hammer.png", 60, 120);
        picture("phase9_popup.png", 400, 300);
        picture("PopUp_Bg.png", 700, 500);
        picture("phase9_reply.png", 100, 100);
        picture("phase9_menu.png", 100, 100);
        picture("phase6_common_progress-bar.png", 40, 300);
        picture("phase6_common_progress-bar-in.png", 30, 280);
    }
    void TearDown() override {
        game = nullptr;
        ScreenFixture::TearDown();
    }

    // The mouse skeleton files, with the slots given.
    void writeMouse(const std::vector<std::string>& slots = clothesSlots()) {
        writeFile("TaponMouse.json", mouseJson(slots));
        writeFile("TaponMouse.atlas", mouseAtlas(slots));
    }

    // Opens the game; its timers count from t0. With `watch`, every start of an animation
    // on a mouse is recorded.
    phase_9* open(bool watch = false) {
        t0 = now();
        runScene(phase_9::scene());
        game = screen<phase_9>();
        if (game && watch) {
            for (int k = 1; k <= 4; ++k)
                game->getMouse(k)->setStartListener([this, k](skel::TrackEntry* entry) {
                    if (entry->getTrackIndex() == 1)
                        starts.push_back({now(), k, entry->getAnimation().getName()});
                });
        }
        return game;
    }

    // Steps to t0 + t (to the frame).
    void at(double t) {
        const double ahead = t0 + t - now();
        if (ahead > 0) advance(ahead);
    }
    bool armed() const { return game->getTapTarget(1)->getScale() > 0; }
    // Steps until the targets are armed; the time that was, or -1.
    double untilArmed(double limit = 20) {
        return stepUntil([this] { return armed(); }, limit) ? now() : -1;
    }
    bool hammerBusy() const { return game->getHammer()->getNumberOfRunningActions() > 0; }
    void untilHammerIdle() {
        ASSERT_TRUE(stepUntil([this] { return !hammerBusy(); }, 3));
    }

    void tapMouse(int mouse) { tapNode(game->getTapTarget(mouse)); }
    // The mouse with order number `place` in a table row.
    static int mouseAt(const int (&row)[4], int place) {
        for (int k = 0; k < 4; ++k)
            if (row[k] == place) return k + 1;
        return 0;
    }
    // Waits for the targets, then taps the four mice in the row's order, each once the
    // hammer is back; returns the time of the fourth hit.
    double playRound(const int (&row)[4]) {
        // After a round's last hit the targets are disarmed once the hammer is back.
        untilHammerIdle();
        EXPECT_GT(untilArmed(), 0);
        double last = -1;
        for (int place = 1; place <= 4; ++place) {
            untilHammerIdle();
            last = now();
            tapMouse(mouseAt(row, place));
        }
        return last;
    }
    // Plays sets 1 to `sets` in full; returns the time of the last hit.
    double playSets(int sets) {
        double last = -1;
        for (int set = 0; set < sets; ++set)
            for (int round = 0; round < 3; ++round) last = playRound(kOrders[set][round]);
        return last;
    }

    // Times of the plays of `file` from `since` on.
    std::vector<double> timesOf(const std::string& file, double since = 0) const {
        std::vector<double> out;
        for (const eng::AudioEvent& e : effectsOf(file, since)) out.push_back(e.time);
        return out;
    }
    // Times of the squeaks ("groundhog 1.mp3" to "groundhog 3.mp3") from `since` on.
    std::vector<double> squeaksSince(double since) const {
        std::vector<double> out;
        for (const eng::AudioEvent& e : playsSince(since))
            if (e.file.rfind("groundhog ", 0) == 0) out.push_back(e.time);
        return out;
    }
    // Times of the stop-all calls from `since` on.
    std::vector<double> stopAllsSince(double since) const {
        std::vector<double> out;
        for (const eng::AudioEvent& e : events(eng::AudioEvent::Kind::StopAllEffects))
            if (e.time >= since - 1e-9) out.push_back(e.time);
        return out;
    }
    // Starts of `animation` from `since` on.
    std::vector<Start> startsOf(const std::string& animation, double since) const {
        std::vector<Start> out;
        for (const Start& s : starts)
            if (s.animation == animation && s.time >= since - 1e-9) out.push_back(s);
        return out;
    }

    phase_9* game = nullptr;
    double t0 = 0;
    std::vector<Start> starts;
};

}  // namespace hammer_test
