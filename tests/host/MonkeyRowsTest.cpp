// The monkey's data: its route lines read as the rows mean them, and the rows fit together.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/host/MonkeyRoute.h"
#include "tests/host/MonkeyRows.h"

namespace {

using monkey::Route;
using monkey::RouteLine;
using Verb = RouteLine::Verb;

// A parse failure is reported but does not stop the test, and whatever was read so far is still
// returned, so a caller that indexes into the route should assert its size first.
Route read(const std::string& text) {
    Route route;
    std::string error;
    EXPECT_TRUE(monkey::parseRoute(text, route, error)) << error;
    return route;
}

}  // namespace

TEST(MonkeyRouteTest, EachLineReadsAsItsVerbWithItsPoint) {
    const Route r = read(
        "# a comment\n"
        "1 tap 10 20.5        # a view point\n"
        "1.5 down @Baloon_inside_view_Tap.png 5 -5\n"
        "2 move -3 1e3\n"
        "2 up 7 8\n"
        "3 cancel 1 2\n"
        "4 tilt -1 0 0.5\n"
        "5 scrub 585 523 5 117\n"
        "6 back\n"
        "6 background\n"
        "7 foreground\n"
        "8 tap @Setting_Rply.png? 0 0\n");
    // The text has twelve lines, but the leading comment line yields no entry, which leaves
    // eleven. This must be an ASSERT because the checks below index up to r[10].
    ASSERT_EQ(r.size(), 11u);
    const Verb verbs[] = {Verb::Tap,  Verb::Down,  Verb::Move, Verb::Up,         Verb::Cancel,
                          Verb::Tilt, Verb::Scrub, Verb::Back, Verb::Background, Verb::Foreground};
    // Only the first ten entries go through the table, one for each verb; the eleventh is a second
    // tap, there for its optional picture, and is checked on its own below.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(r[i].verb, verbs[i]) << i;
    EXPECT_DOUBLE_EQ(r[0].t, 1);
    EXPECT_FLOAT_EQ(r[0].at.x, 10);
    EXPECT_FLOAT_EQ(r[0].at.y, 20.5f);
    EXPECT_TRUE(r[0].at.picture.empty());
    EXPECT_EQ(r[1].at.picture, "Baloon_inside_view_Tap.png");
    EXPECT_FALSE(r[1].at.optional);
    // The trailing '?' sets the optional flag and is not kept in the picture's name.
    EXPECT_EQ(r[10].at.picture, "Setting_Rply.png");
    EXPECT_TRUE(r[10].at.optional);
    EXPECT_FLOAT_EQ(r[1].at.x, 5);
    EXPECT_FLOAT_EQ(r[1].at.y, -5);
    // Coordinates may be written with an exponent: 1e3 reads as 1000.
    EXPECT_FLOAT_EQ(r[2].at.y, 1000);
    EXPECT_FLOAT_EQ(r[5].tilt[0], -1);
    EXPECT_FLOAT_EQ(r[5].tilt[2], 0.5f);
    EXPECT_FLOAT_EQ(r[6].at.x, 585);
    EXPECT_FLOAT_EQ(r[6].scrubDx, 5);
    EXPECT_EQ(r[6].scrubMoves, 117);
    // isTouch() relies on the order of the enum: the verbs up to Cancel are touches, while Scrub
    // stands after Tilt and has to be named separately. Reordering the verbs could break either of
    // these checks.
    EXPECT_TRUE(r[6].isTouch());
    EXPECT_FALSE(r[5].isTouch());
}

// A host script's lines from the moment a scene's transition began, up to the next one's,
// timed from that moment; its java and end lines are no part of a route.
TEST(MonkeyRouteTest, AScriptIsCutAtTheScenesStartAndTimedFromIt) {
    const std::string script =
        "3.0 tap 375 452.8\n"
        "10.317 tap 1 1\n"
        "12.0 java PauseView\n"
        "14.5 tap 362 581.92\n"
        "20.0 tap 700 512\n"
        "21.0 end\n";
    Route r;
    std::string error;
    ASSERT_TRUE(monkey::parseRoute(script, 10.317, 20.0, r, error)) << error;
    // The tap at 3.0 lies before the window, the one at 10.317 sits on its included start and the
    // one at 20.0 on its excluded end. The java line at 12.0 is inside the window but dropped, so
    // the taps at 10.317 and 14.5 remain.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(r[0].t, 0, 1e-9);
    EXPECT_NEAR(r[1].t, 14.5 - 10.317, 1e-9);
    EXPECT_FLOAT_EQ(r[1].at.x, 362);
}

TEST(MonkeyRouteTest, ABadLineIsNamed) {
    // Each text is paired with its complete error message, so rewording a message in the parser
    // means changing it here too. The last case puts its mistake on the second line to show that
    // the line number is counted.
    const std::pair<const char*, const char*> cases[] = {
        {"soon tap 1 2", "line 1: the time 'soon' is not a number"},
        {"1", "line 1: a verb must follow the time"},
        {"1 jump 1 2", "line 1: unknown verb 'jump'"},
        {"1 tap 1", "line 1: a point is X Y"},
        {"1 tap @ 1 2", "line 1: '@' needs a picture"},
        {"1 tap @? 1 2", "line 1: '@' needs a picture"},
        {"1 tap @a.png", "line 1: a picture takes its offset DX DY"},
        {"1 tap 1 2 3", "line 1: unexpected '3'"},
        {"1 tilt 1 2", "line 1: tilt takes X Y Z"},
        {"1 scrub 1 2 3", "line 1: scrub takes a point, DX and a number of moves"},
        {"1 scrub 1 2 3 0.5", "line 1: scrub takes a point, DX and a number of moves"},
        {"1 back now", "line 1: unexpected 'now'"},
        {"2 tap 1 2\n1 tap 1 2", "line 2: the time goes back"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        Route r;
        std::string error;
        EXPECT_FALSE(monkey::parseRoute(text, r, error));
        EXPECT_EQ(error, message);
    }
}

// Wandering replays a route in pieces that stand on their own: a tap, a touch from its
// down to its lift or cancel, a run of tilts, a key or lifecycle line.
TEST(MonkeyRouteTest, ARouteFallsIntoGesturesThatStandOnTheirOwn) {
    const Route r = read(
        "1 tap 10 10\n"
        "2 down 20 20\n"
        "2.1 move 30 30\n"
        "2.2 scrub 30 30 4 10\n"
        "2.3 up 30 30\n"
        "3 tilt -1 0 0\n"
        "3.1 tilt -1 0 0\n"
        "3.2 tilt -1 0 0\n"
        "5 tilt 1 0 0\n"
        "6 back\n"
        "7 down 1 1\n"
        "7.5 cancel 2 2\n");
    const std::vector<monkey::Route> g = monkey::gesturesOf(r);
    std::vector<size_t> sizes;
    for (const Route& one : g) sizes.push_back(one.size());
    // The scrub stays inside the touch that runs from 2 to 2.3, giving four lines. The tilts at 3,
    // 3.1 and 3.2 form one run, but the one at 5 comes 1.8 s later, past the 0.5 s limit, and
    // starts its own.
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 4, 3, 1, 1, 2}));
    EXPECT_EQ(g[1].back().verb, Verb::Up);
    EXPECT_EQ(g[5].back().verb, Verb::Cancel);
}

// The rows read, every scene row belongs to a level, every scene of a level has a way
// through it, and every finish names a scene the levels have.
TEST(MonkeyRowsTest, TheRowsReadAndFitTogether) {
    // rowErrors() builds both tables before it returns, so errors from scripts and route lines are
    // all collected by now. Each becomes its own failure, and the checks below still run.
    for (const std::string& e : monkey::rowErrors()) ADD_FAILURE() << e;
    std::set<std::string> scenes, names, played;
    for (const monkey::SceneRow& row : monkey::sceneRows()) played.insert(row.scene);
    for (const monkey::LevelRow& level : monkey::levelRows()) {
        // levelRowNamed() returns the first match, so a second level with the same name could not
        // be reached through it.
        EXPECT_TRUE(names.insert(level.name).second) << "two levels named " << level.name;
        EXPECT_FALSE(level.scenes.empty()) << level.name;
        // Level 0 and a start scene go together: a numbered level must not have one, and level 0
        // must.
        EXPECT_EQ(level.level == 0, !level.startScene.empty()) << level.name;
        for (const std::string& scene : level.scenes)
            EXPECT_TRUE(played.count(scene)) << level.name << ": no row plays " << scene;
        // The set gathers the scenes of all levels before the next loop reads it. Scenes such as
        // BoxView belong to several levels, so repeats are expected here.
        scenes.insert(level.scenes.begin(), level.scenes.end());
    }
    for (const monkey::SceneRow& row : monkey::sceneRows()) {
        EXPECT_TRUE(scenes.count(row.scene)) << row.scene << " is in no level row";
        EXPECT_FALSE(row.route.empty()) << row.scene << " " << row.variant;
    }
    const auto& shell = monkey::shellScenes();
    for (const monkey::LevelRow& level : monkey::levelRows()) {
        for (const monkey::Finish& f : level.finishes) {
            SCOPED_TRACE(level.name + ": " + f.name);
            // For these two markers `what` is a scene class and can be looked up; for the others
            // it is a node class, a picture or a sound, which the rows cannot confirm.
            const bool scene = f.marker == monkey::Finish::Marker::Scene ||
                               f.marker == monkey::Finish::Marker::After;
            if (scene) {
                // A finish may also lead out to a shell screen, as "gift packed" does with
                // Level_screen, which no level lists among its scenes.
                EXPECT_TRUE(scenes.count(f.what) || std::count(shell.begin(), shell.end(), f.what))
                    << f.what;
            }
            if (!f.during.empty()) {
                EXPECT_TRUE(scenes.count(f.during)) << f.during;
            }
            // Layer, Picture and Effect are all looked for while a given scene runs, so they need
            // `during`; a Scene finish such as the cotton candy's gift box may leave it empty.
            if (!scene) {
                EXPECT_FALSE(f.during.empty());
            }
            if (!f.variant.empty()) {
                bool played = false;
                // The variant is searched for in the rows of all scenes, not just those of this
                // level.
                for (const monkey::SceneRow& row : monkey::sceneRows())
                    played = played || row.variant == f.variant;
                EXPECT_TRUE(played) << "no scene row plays the variant " << f.variant;
            }
        }
    }
}
