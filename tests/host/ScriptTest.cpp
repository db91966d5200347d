/*
 * Checks the text format of scripts: what a line parses to, which lines are refused and with what
 * message, and how a script is loaded from a file. Good text goes through parsed(), which records
 * a failure if the parser refuses it, while bad text calls Script::parse directly so that the
 * error can be examined. Tables hold the single-line cases, and each row's text is put in the
 * failure trace.
 */
#include <gtest/gtest.h>

#include "host/Script.h"
#include "tests/host/HostTestKit.h"

namespace {

using Verb = ScriptEvent::Verb;

// Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value. After a
// failed parse the caller still gets a script, so the tests assert the number of events before
// they index them.
Script parsed(const std::string& text) {
    Script script;
    std::string error;
    EXPECT_TRUE(Script::parse(text, script, error)) << error;
    return script;
}

}  // namespace

TEST(ScriptTest, EveryVerbWithItsArguments) {
    struct Case {
        const char* line;
        Verb verb;
        double time, x, y, z;
        const char* method;
        const char* args;
    };
    // Numbers may be negative or have an exponent (1e3 is 1000), and a tab separates as well as a
    // space. The arguments of a java line are JSON values gathered into one array: a list followed
    // by [] becomes [[...],[]], with the text inside each value unchanged, and no arguments give
    // []. The two ends of the 32-bit range are accepted. Numbers a verb does not take stay 0.
    const Case cases[] = {
        {"0 tap 10 20", Verb::Tap, 0, 10, 20, 0, "", "[]"},
        {"1.5 down 384 512.25", Verb::Down, 1.5, 384, 512.25, 0, "", "[]"},
        {"2 move -5 1e3", Verb::Move, 2, -5, 1000, 0, "", "[]"},
        {"2.25\tup 7 8", Verb::Up, 2.25, 7, 8, 0, "", "[]"},
        {"3 back", Verb::Back, 3, 0, 0, 0, "", "[]"},
        {"4 tilt 0.1 -0.2 -0.98", Verb::Tilt, 4, 0.1, -0.2, -0.98, "", "[]"},
        {"5 background", Verb::Background, 5, 0, 0, 0, "", "[]"},
        {"6 foreground", Verb::Foreground, 6, 0, 0, 0, "", "[]"},
        {"7 java PauseView", Verb::Java, 7, 0, 0, 0, "PauseView", "[]"},
        {"7 java ScaleMyView \"24\"", Verb::Java, 7, 0, 0, 0, "ScaleMyView", "[\"24\"]"},
        {"7 java getMorePath null", Verb::Java, 7, 0, 0, 0, "getMorePath", "[null]"},
        {"7 java isMoreAppShowFromService true", Verb::Java, 7, 0, 0, 0, "isMoreAppShowFromService", "[true]"},
        {"7 java getMoreAppImgPath [\"a b.png\", null] []", Verb::Java, 7, 0, 0, 0, "getMoreAppImgPath",
         "[[\"a b.png\", null],[]]"},
        {"7 java getMoreAppExtras [1,-2147483648,2147483647]", Verb::Java, 7, 0, 0, 0, "getMoreAppExtras",
         "[[1,-2147483648,2147483647]]"},
        {"7 java getMoreAppExtras null", Verb::Java, 7, 0, 0, 0, "getMoreAppExtras", "[null]"},
        {"8 end", Verb::End, 8, 0, 0, 0, "", "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Script script = parsed(c.line);
        ASSERT_EQ(script.events.size(), 1u);
        const ScriptEvent& e = script.events[0];
        EXPECT_EQ(e.verb, c.verb);
        EXPECT_DOUBLE_EQ(e.time, c.time);
        EXPECT_DOUBLE_EQ(e.x, c.x);
        EXPECT_DOUBLE_EQ(e.y, c.y);
        EXPECT_DOUBLE_EQ(e.z, c.z);
        EXPECT_EQ(e.method, c.method);
        EXPECT_EQ(e.args, c.args);
        // Lines are counted from 1.
        EXPECT_EQ(e.line, 1);
    }
}

// A touch is made with finger 0 unless its line names another; a cancel takes the same
// arguments as a lift.
TEST(ScriptTest, TouchesTakeAFingerAndMayBeCancelled) {
    struct Case {
        const char* line;
        Verb verb;
        double x, y;
        int finger;
    };
    // The finger is judged by its value and not its spelling: 2.0 is taken as finger 2, while 1.5
    // is refused below.
    const Case cases[] = {
        {"1 down 10 20", Verb::Down, 10, 20, 0},
        {"1 down 10 20 1", Verb::Down, 10, 20, 1},
        {"1 move -5 7 9", Verb::Move, -5, 7, 9},
        {"1 up 3 4 0", Verb::Up, 3, 4, 0},
        {"1 cancel 384 512", Verb::Cancel, 384, 512, 0},
        {"1 cancel 1 2 2.0", Verb::Cancel, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Script script = parsed(c.line);
        ASSERT_EQ(script.events.size(), 1u);
        EXPECT_EQ(script.events[0].verb, c.verb);
        EXPECT_DOUBLE_EQ(script.events[0].x, c.x);
        EXPECT_DOUBLE_EQ(script.events[0].y, c.y);
        EXPECT_EQ(script.events[0].finger, c.finger);
    }
    EXPECT_STREQ(ScriptEvent::verbName(Verb::Cancel), "cancel");

    // These messages are compared whole. In "cancel 1 2 3 4" the 3 is taken as the finger, so the
    // 4 is the surplus word; tap has no finger, so its 3 already is. With too few numbers the
    // message asks for the 2 required ones and leaves out the optional finger.
    const std::pair<const char*, const char*> bad[] = {
        {"1 down 1 2 10", "line 1: down: the finger '10' is not a whole number from 0 to 9"},
        {"1 move 1 2 1.5", "line 1: move: the finger '1.5' is not a whole number from 0 to 9"},
        {"1 up 1 2 -1", "line 1: up: the finger '-1' is not a whole number from 0 to 9"},
        {"1 cancel 1 2 one", "line 1: cancel: the finger 'one' is not a whole number from 0 to 9"},
        {"1 cancel 1 2 3 4", "line 1: cancel: unexpected '4'"},
        {"1 cancel 1", "line 1: cancel takes 2 numbers"},
        {"1 tap 1 2 3", "line 1: tap: unexpected '3'"},
    };
    for (const auto& [text, message] : bad) {
        SCOPED_TRACE(text);
        Script script;
        std::string error;
        EXPECT_FALSE(Script::parse(text, script, error));
        EXPECT_EQ(error, message);
    }
}

TEST(ScriptTest, CommentsAndBlankLinesAreSkippedButCountAsLines) {
    const Script script = parsed(
        "# a tour\n"
        "\n"
        "1 tap 1 2   # the play button\n"
        "   \t\n"
        "2 java getMorePath \"#not a comment\"  # but this is\n"
        "3 end\n");
    ASSERT_EQ(script.events.size(), 3u);
    EXPECT_EQ(script.events[0].line, 3);
    EXPECT_EQ(script.events[1].line, 5);
    EXPECT_EQ(script.events[1].args, "[\"#not a comment\"]");
    EXPECT_TRUE(script.hasEnd());
    EXPECT_DOUBLE_EQ(script.endTime(), 3.0);
}

TEST(ScriptTest, EventsMayShareATime) {
    // Equal times are allowed; only a step back is an error. Without an end line, endTime() is the
    // time of the last event, here 1.
    const Script script = parsed("1 down 5 5\n1 up 5 5\n");
    ASSERT_EQ(script.events.size(), 2u);
    EXPECT_FALSE(script.hasEnd());
    EXPECT_DOUBLE_EQ(script.endTime(), 1.0);
}

TEST(ScriptTest, ABadLineIsNamedAndNothingIsKept) {
    struct Case {
        const char* text;
        const char* message;  // a part of the reason, after "line N: "
    };
    // Number spellings that C's strtod would take, such as inf, nan and 0x10, are refused, and
    // verbs must be in lower case. 2147483648 is one past the largest integer accepted above. In
    // the rows with several lines an earlier line is good, yet the whole text is refused, and the
    // number given is that of the offending line.
    const Case cases[] = {
        {"tap 1 2", "line 1: the time 'tap' is not a number"},
        {"1", "line 1: a verb must follow the time"},
        {"-1 tap 1 2", "line 1: the time -1 is negative"},
        {"inf tap 1 2", "line 1: the time 'inf' is not a number"},
        {"1 jump 1 2", "line 1: unknown verb 'jump'"},
        {"1 TAP 1 2", "line 1: unknown verb 'TAP'"},
        {"1 tap 1", "line 1: tap takes 2 numbers"},
        {"1 tap 1 2 3", "line 1: tap: unexpected '3'"},
        {"1 tap x 2", "line 1: tap: 'x' is not a number"},
        {"1 tap 0x10 2", "line 1: tap: '0x10' is not a number"},
        {"1 tilt 1 2 nan", "line 1: tilt: 'nan' is not a number"},
        {"1 back now", "line 1: back: unexpected 'now'"},
        {"1 java", "line 1: java needs the name of a callback"},
        {"1 java NoSuchCallback", "line 1: java: no callback named 'NoSuchCallback'"},
        {"1 java ScaleMyView", "line 1: java ScaleMyView: ScaleMyView takes 1 argument, got 0"},
        {"1 java ScaleMyView 24", "line 1: java ScaleMyView: ScaleMyView: argument 1 must be a string"},
        {"1 java ScaleMyView \"24", "unterminated string"},
        {"1 java isMoreAppShowFromService \"true\"", "argument 1 must be true or false"},
        {"1 java getMoreAppImgPath [1] []", "argument 1 must be an array of strings"},
        {"1 java getMoreAppExtras [1.5]", "argument 1 must be an array of 32-bit integers"},
        {"1 java getMoreAppExtras [2147483648]", "argument 1 must be an array of 32-bit integers"},
        {"1 java getMoreAppExtras [1,2", "unclosed bracket"},
        {"1 java PauseView tru", "not a JSON value: tru"},
        {"1 tap 1 2\n0.5 tap 1 2", "line 2: the time goes back (0.5 after 1)"},
        {"1 end\n2 tap 1 2", "line 2: nothing may follow 'end'"},
        {"# fine\n\n1 tap 1 2\nbad", "line 4: the time 'bad' is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Script script;
        // One event is put in beforehand: a count still at 1 afterwards shows that a failed parse
        // neither clears the caller's script nor adds the good lines read before the bad one.
        script.events.push_back(ScriptEvent());
        std::string error;
        EXPECT_FALSE(Script::parse(c.text, script, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The message must fit on one line, even when the script text has several.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(script.events.size(), 1u);
    }
}

TEST(ScriptTest, LoadNamesTheFile) {
    TempFolder dir;
    Script script;
    std::string error;
    EXPECT_FALSE(Script::load(dir.path() + "none.txt", script, error));
    EXPECT_NE(error.find("none.txt"), std::string::npos) << error;
    // A folder in place of a file must fail as well, not load as an empty script.
    EXPECT_FALSE(Script::load(dir.path(), script, error));

    const std::string bad = dir.write("bad.txt", "1 tap 1 2\n2 wave\n");
    EXPECT_FALSE(Script::load(bad, script, error));
    // load() puts the path and a colon before the parser's own message, which keeps its line
    // number.
    EXPECT_EQ(error, bad + ": line 2: unknown verb 'wave'");

    // The last line has no newline and must still be read; end counts as an event, which makes
    // two.
    const std::string good = dir.write("good.txt", "1 tap 1 2\n2 end");
    ASSERT_TRUE(Script::load(good, script, error)) << error;
    EXPECT_EQ(script.events.size(), 2u);
}
