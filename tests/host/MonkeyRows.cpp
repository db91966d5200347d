// The monkey's rows. A scene's route is the way a player gets through it, timed from the
// scene's start: the moment its transition begins (the "transition" line of the trace just
// before its "scene" line), or its "scene" line when it comes in without one. Most routes
// are the lines of the level's own host script (host/scripts/), cut at the times at which
// the trace shows its scenes' transitions begin; the monkey also replays the route's
// gestures out of order and jittered while it wanders, so a route also says where the
// scene hit-tests, how it is dragged and tilted.
//
// To add a level: one row per scene class in makeScenes(), each from the level's host
// script (played(...)) or written out (routed(...)), and its row in makeLevels() with its
// scenes, the marks of its ends and any way out besides the level button; then a plan that
// plays it in MonkeyTest.cpp.

#include "tests/host/MonkeyRows.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/host/HostTestKit.h"

namespace monkey {

namespace {

using Marker = Finish::Marker;

std::vector<std::string>& errors() {
    static std::vector<std::string> list;
    return list;
}

std::string scriptText(const std::string& name) {
    std::ifstream in(hostScript(name), std::ios::binary);
    if (!in) errors().push_back("cannot read host/scripts/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Route parsed(const std::string& text, double from, double to, const std::string& what) {
    Route route;
    std::string error;
    if (!parseRoute(text, from, to, route, error)) errors().push_back(what + ": " + error);
    return route;
}

// Builds a row: the route from a host script or from lines written here, then the options.
struct Row {
    SceneRow row;
    double from = 0;  // the host script's time that the route's times count from

    Row& every(double seconds) {
        row.repeat = seconds;
        return *this;
    }
    Row& cancelIsLift() {
        row.cancelIsLift = true;
        return *this;
    }
    // Lines merged into the route by time (e.g. the app sent to the background while a photo
    // is being made), timed like the route's own (a script's times for a script's route).
    Row& with(const char* lines) {
        Route more = parsed(lines, from, 1e9, row.scene + " with");
        row.route.insert(row.route.end(), more.begin(), more.end());
        std::stable_sort(row.route.begin(), row.route.end(),
                         [](const RouteLine& a, const RouteLine& b) { return a.t < b.t; });
        return *this;
    }
    // The route's lines from `at` on come `seconds` later: room where the script meets a
    // lock exactly at its end for some of the random outcomes it plays through.
    Row& later(double at, double seconds) {
        for (RouteLine& line : row.route) {
            if (line.t >= at - from - 1e-9) line.t += seconds;
        }
        return *this;
    }
    Row& alsoTries(const char* lines) {
        row.extra = parsed(lines, 0, 1e9, row.scene + " extra");
        return *this;
    }
    operator SceneRow() const { return row; }
};

// The lines of host/scripts/<script> timed from `from` (the start of the scene's transition
// in that script's trace) to `to`.
Row played(const char* scene, const char* variant, const char* script, double from, double to) {
    Row r;
    r.row.scene = scene;
    r.row.variant = variant;
    r.from = from;
    r.row.route = parsed(scriptText(script), from, to, scene);
    if (r.row.route.empty())
        errors().push_back(std::string(scene) + ": nothing in " + script + " from " +
                           std::to_string(from));
    return r;
}

Row routed(const char* scene, const char* variant, const char* lines) {
    Row r;
    r.row.scene = scene;
    r.row.variant = variant;
    r.row.route = parsed(lines, 0, 1e9, scene);
    return r;
}

std::vector<SceneRow> makeScenes() {
    return {
        // --- cotton candy (level 3) ---------------------------------------------------------
        played("Phase1_Part1", "", "cotton_candy_gift.txt", 10.317, 59.117)
            .cancelIsLift()
            .alsoTries(R"(
            0 tap 550 512         # machine 2
            0 tap 275 123.2       # the flavour slots
            0 tap 647 123.2
            0 tap 300 819.52      # the other sticks
            0 tap 480 819.52
        )"),
        played("Phase1_Part2", "gift", "cotton_candy_gift.txt", 59.117, 71.017).cancelIsLift(),
        // The photo is made 3 s after the eat tap: the app goes to the background then.
        played("Phase1_Part2", "eat", "cotton_candy_eat.txt", 59.117, 84.75).cancelIsLift().with(R"(
            73.9 background
            74.4 foreground
        )"),
        played("BoxView", "", "cotton_candy_gift.txt", 71.017, 106).cancelIsLift(),

        // --- donuts (level 1) ---------------------------------------------------------------
        played("Phase2_Part1", "", "donut.txt", 10.317, 62.750).cancelIsLift().alsoTries(R"(
            0 tap 576 512         # the blending popup's spoon
        )"),
        played("Phase2_Part2", "", "donut.txt", 62.750, 74.150).cancelIsLift(),
        played("Phase2_Part3", "", "donut.txt", 74.150, 98.867).cancelIsLift().alsoTries(R"(
            0 tap 197 452.8       # the other moulds
            0 tap 571 452.8
        )"),
        // Each tray donut is taken 0.6 s after the last try at plating the one before, just as
        // that release's lock ends when the last try is the one that finds it: 0.3 s more.
        played("Phase2_Part4", "", "donut.txt", 98.867, 150.3)
            .cancelIsLift()
            .later(114.5, 0.3)
            .later(126.1, 0.3)
            .later(139.3, 0.3)
            .alsoTries(R"(
            0 tap 558 512         # fryer 2
        )"),
        played("Phase2_Part5", "", "donut.txt", 150.3, 180.117).cancelIsLift(),
        played("Phase2_Part6", "", "donut.txt", 180.117, 212.317).cancelIsLift(),
        // Or the gift (design 551, 512) in place of eat: the gift box follows.
        played("Phase2_Part6", "gift", "donut.txt", 180.117, 193.5).cancelIsLift().with(R"(
            193.5 tap @img_gift.png 0 0
        )"),

        // --- snow cone (level 2), the automatic crusher or the hand-cranked one ---------------
        // The freezer's next tap begins the transition in its own frame: the crusher's route
        // starts just after it.
        played("Phase4_Part1", "", "snow_cone.txt", 10.317, 47.51).cancelIsLift(),
        played("Phase4_Part1", "crank", "snow_cone_part1_crank.txt", 10.317, 53).cancelIsLift(),
        played("Phase4_Part2", "", "snow_cone.txt", 47.501, 68.417).cancelIsLift(),
        played("Phase4_Part3", "", "snow_cone.txt", 68.417, 77.967).cancelIsLift(),
        played("Phase4_Part4", "", "snow_cone.txt", 77.967, 95.967).cancelIsLift(),
        played("Phase4_Part5", "", "snow_cone.txt", 95.967, 114.667).cancelIsLift(),
        played("Phase4_Part5", "gift", "snow_cone.txt", 95.967, 105.25).cancelIsLift().with(R"(
            105.25 tap @img_gift.png 0 0
        )"),

        // --- milkshake (level 4) on its test pictures, by mixer 1 or mixer 2 -----------------
        played("Phase3_Part1", "", "milkshake.txt", 9.317, 17.767).cancelIsLift(),
        played("Phase3_Part2", "", "milkshake.txt", 17.767, 23.45).cancelIsLift(),
        played("Phase3_Part3", "", "milkshake.txt", 23.45, 52.55).cancelIsLift(),
        played("Phase3_Part3", "mixer2", "milkshake_part1_mixer2.txt", 23.45, 64.75).cancelIsLift(),
        played("Phase3_Part4", "", "milkshake.txt", 52.55, 62.667).cancelIsLift(),
        played("Phase3_Part5", "", "milkshake.txt", 62.667, 121.65).cancelIsLift(),
        played("Phase3_Part5", "mixer2", "milkshake_part1_mixer2.txt", 74.867, 139.25)
            .cancelIsLift(),
        // Serving, eaten: the drink to the well-done overlay.
        played("Phase3_Part6", "", "milkshake.txt", 121.65, 171.6).cancelIsLift(),
        played("Phase3_Part6", "gift", "milkshake.txt", 121.65, 153.27).cancelIsLift().with(R"(
            153.27 tap @img_gift.png 0 0
        )"),

        // --- popcorn (level 5), eaten ---------------------------------------------------------
        played("PopCorn_View", "", "popcorn.txt", 12.317, 45.017).cancelIsLift(),
        played("PopCorn_View", "gift", "popcorn.txt", 12.317, 43.0).cancelIsLift().with(R"(
            43.0 tap @img_gift.png 0 0
        )"),
        // The eating scene comes in without a transition.
        played("EatingView", "", "popcorn.txt", 45.017, 55.317).cancelIsLift(),

        // --- cupcakes (level 6), eaten: the eating scene's bites are the cupcake's ----------
        played("CupCakeView", "", "cupcake.txt", 11.817, 83.017).cancelIsLift(),
        played("CupCakeView", "gift", "cupcake.txt", 11.817, 81.0).cancelIsLift().with(R"(
            81.0 tap @img_gift.png 0 0
        )"),
        played("EatingView", "cupcake", "cupcake.txt", 83.017, 97.817).cancelIsLift(),

        // --- duck counting (level 8): nine ducks caught where their laps bring them --------
        played("Boat_collectView_inside", "", "ducks.txt", 12.317, 30.317).alsoTries(R"(
            0 tap @Setting_Rply.png? 0 0
        )"),
        // No duck: the 30 s run out and the fail popup opens.
        routed("Boat_collectView_inside", "timeout", "34 back"),

        // --- can toss (level 9): won after the popup's replay, by the script's throw onto the
        // top can and one onto each lower can (design x 384 and 474, let go at design y 650);
        // or lost by the script's three misses, left from the fail popup ---
        played("Phase2_Can_Shooting_InsideView", "", "can_toss.txt", 28.0, 33.0)
            .with(R"(
            34.0 down 120 693.8
            34.1 move 120 600
            34.2 move 384 450
            34.3 move 384 401.6
            35.2 up 384 401.6
            37.0 down 640 693.8
            37.1 move 640 600
            37.2 move 474 450
            37.3 move 474 401.6
            38.2 up 474 401.6
        )")
            .alsoTries(R"(
            0 tap @Setting_Rply.png? 0 0
        )"),
        played("Phase2_Can_Shooting_InsideView", "lose", "can_toss.txt", 14.317, 28.0),

        // --- darts (level 10): a straight swipe up over the hand whenever a dart is ready; a
        // failed stage is played again from the popup's replay ---
        routed("phase6_hitview", "", R"(
            2.50 down 530 865.6
            2.55 move 530 873.6
            2.60 move 530 681.6
            2.65 up 530 601.6
            2.70 tap @Setting_Rply.png? 0 0
        )")
            .every(2.6),
        // No throw: the 20 s clock runs out and the fail popup opens (a back key, harmless,
        // keeps the monkey waiting until it has).
        routed("phase6_hitview", "timeout", "24 back"),

        // --- skeet (level 11): a shot every 0.6 s along the dishes' line ---------------------
        routed("Phase10_ShootView", "", R"(
            1.4 tap 400 300       # arms the gun
            2.0 tap 470 300
            2.6 tap 330 300
            2.7 tap @Setting_Rply.png? 0 0
        )")
            .every(1.8),
        // No shot: the clock shows 0 at 42 s, then the fail popup.
        routed("Phase10_ShootView", "timeout", "45 back"),

        // --- hammer the mouse (level 12): three misses, the popup's replay, fifteen rounds ---
        played("phase_9", "", "hammer.txt", 14.317, 268),

        // --- blow balloons (level 7) -------------------------------------------------------
        played("phase_2", "", "balloons.txt", 12.317, 42),

        // --- the balloon stall, which only its factory opens -------------------------------
        // Bowl balloon 1 (home 111, 102) onto the nozzle (581, 632); the knob (585, 501)
        // rubbed 117 times blows it up full; the same touch takes it to the animal's hand-over
        // target (352, 401). The scene takes no tall-screen fit: (x, y) is at (x, 1024 - y).
        routed("Baloon_inside_view", "", R"(
            10.8 down 111 922
            10.9 move 300 700
            11.0 move 581 392
            14.2 scrub 585 523 5 117
            15.9 move 480 560
            16.0 move 352 623
            16.1 up 352 623
        )")
            .alsoTries(R"(
            0 tap 290 845         # the other bowl balloons
            0 tap 474 924
            0 tap 654 845
        )"),
    };
}

// A level's row; a screen that only its factory opens is level 0 and names itself as the
// run's start.
LevelRow level(int number, const char* name, std::vector<std::string> scenes,
               std::vector<Finish> finishes, std::vector<std::string> exits = {}) {
    LevelRow row;
    row.level = number;
    row.name = name;
    row.scenes = std::move(scenes);
    row.finishes = std::move(finishes);
    row.exits = std::move(exits);
    if (number == 0) row.startScene = row.scenes.front();
    return row;
}

// A chain's finishes with the gift's: the gift box straight after the scene that gives it,
// then the level select straight after the gift box.
std::vector<Finish> withGift(std::vector<Finish> finishes, const char* givenIn) {
    finishes.push_back({"gift box", "gift", Marker::After, "BoxView", givenIn});
    finishes.push_back({"gift packed", "gift", Marker::After, "Level_screen", "BoxView"});
    return finishes;
}

std::vector<LevelRow> makeLevels() {
    return {
        level(1, "donuts",
              {"Phase2_Part1", "Phase2_Part2", "Phase2_Part3", "Phase2_Part4", "Phase2_Part5",
               "Phase2_Part6", "BoxView"},
              withGift({{"well done", "", Marker::Layer, "welldone", "Phase2_Part6"}},
                       "Phase2_Part6")),
        level(2, "snow cone",
              {"Phase4_Part1", "Phase4_Part2", "Phase4_Part3", "Phase4_Part4", "Phase4_Part5",
               "BoxView"},
              withGift({{"well done", "", Marker::Layer, "welldone", "Phase4_Part5"}},
                       "Phase4_Part5")),
        level(3, "cotton candy", {"Phase1_Part1", "Phase1_Part2", "BoxView"},
              {{"well done", "eat", Marker::Layer, "welldone", "Phase1_Part2"},
               {"gift box", "gift", Marker::Scene, "BoxView", ""},
               {"gift packed", "gift", Marker::After, "Level_screen", "BoxView"}}),
        level(4, "milkshake",
              {"Phase3_Part1", "Phase3_Part2", "Phase3_Part3", "Phase3_Part4", "Phase3_Part5",
               "Phase3_Part6", "BoxView"},
              withGift(
                  {{"well done", "", Marker::Layer, "welldone", "Phase3_Part6"},
                   {"well done by mixer 2", "mixer2", Marker::Layer, "welldone", "Phase3_Part6"}},
                  "Phase3_Part6")),
        level(
            5, "popcorn", {"PopCorn_View", "EatingView", "BoxView"},
            withGift({{"well done", "", Marker::Layer, "welldone", "EatingView"}}, "PopCorn_View")),
        level(6, "cupcakes", {"CupCakeView", "EatingView", "BoxView"},
              withGift({{"well done", "cupcake", Marker::Layer, "welldone", "EatingView"}},
                       "CupCakeView")),
        level(7, "blow balloons", {"phase_2"},
              {{"six groups hung", "", Marker::Effect, "PARTICLE.mp3", "phase_2"}}),
        level(8, "duck counting", {"Boat_collectView_inside"},
              {{"nine ducks", "", Marker::Effect, "Rabbit_Clapping.mp3", "Boat_collectView_inside"},
               {"fail popup", "timeout", Marker::Picture, "Common_Level_Fail_popup.png",
                "Boat_collectView_inside"}}),
        level(9, "can toss", {"Phase2_Can_Shooting_InsideView"},
              {{"won", "", Marker::Effect, "PARTICLE.mp3", "Phase2_Can_Shooting_InsideView"},
               {"fail popup", "lose", Marker::Picture, "Common_Level_Fail_popup.png",
                "Phase2_Can_Shooting_InsideView"}}),
        level(10, "darts", {"phase6_hitview"},
              {{"five stages won", "", Marker::After, "IntroductionScreen", "phase6_hitview"},
               {"fail popup", "timeout", Marker::Picture, "Common_Level_Fail_popup.png",
                "phase6_hitview"}}),
        level(11, "skeet", {"Phase10_ShootView"},
              {{"won", "", Marker::Effect, "PARTICLE.mp3", "Phase10_ShootView"},
               {"fail popup", "timeout", Marker::Picture, "Common_Level_Fail_popup.png",
                "Phase10_ShootView"}}),
        // The game's own popup hides the level button; its menu button leaves.
        level(12, "hammer", {"phase_9"},
              {{"fail popup", "", Marker::Picture, "phase9_popup.png", "phase_9"},
               {"won", "", Marker::Effect, "PARTICLE.mp3", "phase_9"}},
              {"phase9_menu.png"}),
        level(0, "balloon stall", {"Baloon_inside_view"},
              {{"hand-over", "", Marker::Effect, "IT;S GONNA BE FUN .mp3", "Baloon_inside_view"}}),
    };
}

}  // namespace

const std::vector<SceneRow>& sceneRows() {
    static const std::vector<SceneRow> rows = makeScenes();
    return rows;
}

const std::vector<LevelRow>& levelRows() {
    static const std::vector<LevelRow> rows = makeLevels();
    return rows;
}

const std::vector<std::string>& rowErrors() {
    sceneRows();
    levelRows();
    return errors();
}

const LevelRow* levelRowNamed(const std::string& name) {
    for (const LevelRow& row : levelRows()) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

const SceneRow* sceneRow(const std::string& scene, const std::string& variant) {
    const SceneRow* any = nullptr;
    for (const SceneRow& row : sceneRows()) {
        if (row.scene != scene) continue;
        if (row.variant == variant) return &row;
        if (row.variant.empty()) any = &row;
    }
    return any;
}

const std::vector<std::string>& shellScenes() {
    static const std::vector<std::string> scenes = {"SplashScreen", "MainScreen", "Level_screen",
                                                    "IntroductionScreen"};
    return scenes;
}

}  // namespace monkey
