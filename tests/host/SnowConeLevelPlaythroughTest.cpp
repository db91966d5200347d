#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/Script.h"
#include "tests/host/HostTestKit.h"

// The whole snow cone played in the host on its placeholders (host/scripts/snow_cone.txt):
// after the first scene (checked by SnowConePlaythroughTest) the cone and four spoonfuls, the
// shape, three juice bands with their photos, the decorations, eating to the well-done
// overlay and back to the level select. Every scene switch, sound, stop, Java call and file
// written from the first scene's next button on is checked on time.

namespace {

constexpr double kFrom = 47.4;  // just before the first scene's next button

std::vector<nlohmann::json> observed(const std::vector<nlohmann::json>& trace) {
    std::vector<nlohmann::json> out;
    for (const auto& j : trace) {
        if (j["t"].get<double>() < kFrom) continue;
        const std::string event = j["event"];
        if (event == "effect" || event == "effect_stop" || event == "effects_stop_all" ||
            event == "scene" || event == "transition" || event == "java" || event == "file")
            out.push_back(j);
    }
    return out;
}

// What tells a line apart; a stop is named by the file of the effect it stops.
std::function<std::string(const nlohmann::json&)> describe(
    const std::vector<nlohmann::json>& trace) {
    auto files = std::make_shared<std::map<int64_t, std::string>>();
    for (const auto& j : trace)
        if (j["event"] == "effect") (*files)[j["id"].get<int64_t>()] = j["file"];
    return [files](const nlohmann::json& j) -> std::string {
        const std::string event = j["event"];
        if (event == "effect") return j["file"];
        if (event == "effect_stop") return (*files)[j["id"].get<int64_t>()];
        if (event == "scene") return j["layer"].is_null() ? "" : j["layer"].get<std::string>();
        if (event == "transition") return j["kind"].get<std::string>() + " " + j["duration"].dump();
        if (event == "java") return j["method"];
        if (event == "file") return j["path"];
        return "";
    };
}

using Lines = std::vector<ExpectedLine>;

void add(Lines& e, double t, const char* event, const std::string& what = "") {
    e.push_back({t, event, what});
}

// A next button at `t`: the effects stop, the click, the 0.6 s squash, then UINevigate's stop
// and the 0.8 s fade into `scene`, whose timers run from the fade's start.
void nextPart(Lines& e, double t, const char* scene) {
    add(e, t, "effects_stop_all");
    add(e, t, "effect", "other button.mp3");
    add(e, t + 0.6, "effects_stop_all");
    add(e, t + 0.6, "java", "sendScreen");
    add(e, t + 0.6, "java", "mainScreenFalse");
    add(e, t + 0.617, "transition", "fade 0.8");
    add(e, t + 1.433, "scene", scene);
}

void cone(Lines& e) {
    // The first scene's next button leads on at once.
    add(e, 47.5, "effects_stop_all");
    add(e, 47.5, "effect", "other button.mp3");
    add(e, 47.5, "java", "sendScreen");
    add(e, 47.5, "java", "mainScreenFalse");
    add(e, 47.5, "transition", "fade 0.8");
    add(e, 48.317, "scene", "Phase4_Part2");
    add(e, 48.5, "effect", "Select a nice cone.mp3");
    add(e, 51.3, "effect", "other button.mp3");  // the next arrow
    add(e, 51.9, "effect", "Tap button.mp3");    // cone 3
    add(e, 53.9, "effect_stop", "Select a nice cone.mp3");
    add(e, 53.9, "effect", "Fill it with the crushed ice.mp3");
    // Four spoonfuls, released at 54.75 + 3.3 k: the pour 0.1 s after the release for 1.28 s,
    // the scoop 1.6 s after it for 0.9 s.
    for (int k = 0; k < 4; ++k) {
        const double pick = 54.6 + 3.3 * k, release = pick + 0.15;
        add(e, pick, "effect", "Tap button.mp3");
        add(e, release + 0.1, "effect", "Ice Pour in Cup.mp3");
        add(e, release + 1.383, "effect_stop", "Ice Pour in Cup.mp3");
        add(e, release + 1.617, "effect", "Scoop in Crushed ice Bowl.mp3");
        add(e, release + 2.517, "effect_stop", "Scoop in Crushed ice Bowl.mp3");
    }
    nextPart(e, 67.8, "Phase4_Part3");
}

void shape(Lines& e) {
    add(e, 69.417, "effect", "Select your favourite shape.mp3");
    add(e, 71.6, "effect", "Tap button.mp3");  // shape 2
    add(e, 71.6, "effect", "Good job.mp3");
    add(e, 73.6, "effect", "Use the spatula to shape the icing.mp3");
    add(e, 75.8, "effect", "Ice Shave.mp3");  // the grab
    add(e, 76.1, "effect_stop", "Use the spatula to shape the icing.mp3");
    add(e, 76.85, "effect_stop", "Ice Shave.mp3");  // the lift
    nextPart(e, 77.35, "Phase4_Part4");
}

// A bottle tapped at `t`: band n masked at 0.3 s, the pour at 0.4 s for 2.4 s, then the next
// band masked (or, after the third, the photo).
void band(Lines& e, double t, const char* praise, bool last) {
    add(e, t, "effect", "Tap button.mp3");
    add(e, t + 0.3, "file", "phase_4_ice.png");
    add(e, t + 0.3, "file", "Photo_Candy.png");
    add(e, t + 0.4, "effect", praise);
    add(e, t + 0.4, "effect", "add cream.mp3");
    add(e, t + 1.7, "effect_stop", "add cream.mp3");
    if (last) {
        for (const char* file : {"savedIMG1.png", "fullImage.png", "Final_photo.png"})
            add(e, t + 2.817, "file", file);
    } else {
        add(e, t + 2.817, "file", "phase_4_ice.png");
        add(e, t + 2.817, "file", "Photo_Candy.png");
    }
}

void juice(Lines& e) {
    add(e, 78.967, "effect", "Make your cone more intresting by adding varities of juice.mp3");
    band(e, 81.15, "Great work.mp3", false);
    band(e, 86.15, "Fantastic job.mp3", false);
    band(e, 90.75, "Great work.mp3", true);
    nextPart(e, 95.35, "Phase4_Part5");
}

void decorate(Lines& e) {
    const char* opening = "Lets decorate it with your favourite sprinklers.mp3";
    const char* candy = "Choose your favourite candy to make it look intresting.mp3";
    const char* second = "select your favourite one.mp3";
    const char* spoon = "Select your favourite design of spoon.mp3";
    add(e, 96.967, "effect", opening);
    add(e, 97.15, "effect", "tap selection from panel.mp3");  // sprinkle 1
    add(e, 97.65, "effect", "Decoration put.mp3");
    add(e, 97.65, "effect", "Great.mp3");
    add(e, 97.95, "effect", "Decoration put.mp3");
    // Each stage's voice stops the last voice; the new panel's cue 0.25 s later.
    const struct {
        double t;
        const char* stopped;
        const char* voice;
    } stages[] = {{98.45, "Great.mp3", candy}, {99.75, candy, second}, {101.05, second, spoon}};
    for (const auto& st : stages) {
        add(e, st.t, "effect", "other button.mp3");
        add(e, st.t, "effect_stop", st.stopped);
        add(e, st.t, "effect", st.voice);
        add(e, st.t + 0.25, "effect", "object entry.mp3");
        if (st.voice == spoon) break;
        add(e, st.t + 0.8, "java", "adhide");  // a sticker
        add(e, st.t + 0.8, "effect", "tap selection from panel.mp3");
    }
    add(e, 101.85, "effect", "tap selection from panel.mp3");  // design 1
    add(e, 102.35, "effect", "Tap button.mp3");                // the spoon picked up
    add(e, 102.95, "effect", "other button.mp3");              // the end popup
}

void eat(Lines& e) {
    add(e, 105.25, "effect", "other button.mp3");
    add(e, 105.25, "effect_stop", "Select your favourite design of spoon.mp3");
    add(e, 105.25, "effect", "Are you hungry than tap to eat.mp3");
    for (const char* file : {"savedIMG1.png", "FinalfullImage.png", "itemImage_0.png"})
        add(e, 108.25, "file", file);
    for (int k = 0; k < 19; ++k) add(e, 108.55 + 0.2 * k, "effect", "Tap to eat.mp3");
    // The nineteenth point: the well-done overlay of level 2.
    add(e, 112.15, "java", "sendScreen");
    add(e, 112.15, "java", "mainScreenFalse");
    add(e, 112.15, "effect", "Well-done.mp3");
    add(e, 112.15, "effect", "Excellent! You have made a perfect snow cone for the party.mp3");
    // Its levels button: the interstitial, then the level select through a 0.1 s fade.
    add(e, 114.35, "effects_stop_all");
    add(e, 114.35, "effect", "other button.mp3");
    add(e, 114.65, "java", "showInterstitialAd");
    add(e, 114.65, "java", "sendScreen");
    add(e, 114.65, "java", "mainScreenFalse");
    add(e, 114.65, "effects_stop_all");
    add(e, 114.65, "java", "mainScreenFalse");
    add(e, 114.667, "transition", "fade 0.1");
    add(e, 114.783, "scene", "Level_screen");
    add(e, 115.667, "java", "adshow");
}

Lines expectedRun() {
    Lines e;
    cone(e);
    shape(e);
    juice(e);
    decorate(e);
    eat(e);
    return e;
}

std::vector<std::string> play(Host::EndState* end = nullptr) {
    Script script;
    std::string error;
    EXPECT_TRUE(Script::load(hostScript("snow_cone.txt"), script, error)) << error;
    TempFolder dir;
    Host host(inProcessOptions(dir));
    EXPECT_EQ(host.run(script), 0) << host.error();
    EXPECT_TRUE(host.ranWithJava()) << host.whyNoJava();
    if (end) *end = host.endState();
    return host.traceLines();
}

}  // namespace

TEST(SnowConeLevelPlaythroughTest, TheWholeLevelToTheWellDoneOverlayAndBack) {
    Host::EndState end;
    const std::vector<nlohmann::json> trace = parseTrace(play(&end));
    expectLines(observed(trace), expectedRun(), describe(trace), 1e-3);
    EXPECT_EQ(end.runningLayer, "Level_screen");
    EXPECT_EQ(end.liveNodes, end.sceneNodes);
}

// One seed, one script: the same trace, line for line.
TEST(SnowConeLevelPlaythroughTest, TwoRunsWithOneSeedGiveTheSameTrace) {
    const std::vector<std::string> first = play();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, play());
}
