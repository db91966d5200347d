/*
 * Checks which log lines and failed file writes ProblemLines turns into messages, and that such
 * messages come out on stderr when a script is played. The first test feeds it by hand and
 * collects what its callback receives, so wording, order and repeats are compared as one list. The
 * second runs the tour script in a child process over a broken picture and a truncated settings
 * file, then reads the child's stderr and trace.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "host/ProblemLines.h"
#include "tests/host/HostTestKit.h"

namespace fs = std::filesystem;

namespace {

// Fixes the priority at Error, so the table's one warning has to be spelled out as a plain
// LogLine.
eng::LogLine error(const char* tag, const std::string& text) {
    eng::LogLine l;
    l.priority = eng::LogPriority::Error;
    l.tag = tag;
    l.text = text;
    return l;
}

}  // namespace

TEST(ProblemLinesTest, OnlyTheFileProblemsAreSaidEachOnce) {
    // The setting changes only the tail of the picture message, so both values run. Each pass
    // makes its own ProblemLines, so what one pass has already said cannot silence the next.
    for (bool placeholders : {true, false}) {
        SCOPED_TRACE(placeholders);
        std::vector<std::string> said;
        ProblemLines problems([&](const std::string& line) { said.push_back(line); });
        problems.setPlaceholders(placeholders);
        const eng::LogLine lines[] = {
            error("UserDefault", "damaged settings file /w/UserDefault.xml; kept the 2 keys read"),
            error("UserDefault", "cannot read /w/UserDefault.xml; starting empty"),
            error("UserDefault", "cannot save settings to /w/UserDefault.xml"),  // a write, below
            error("TextureCache", "cannot decode picture (not a PNG): /a/play.png"),
            error("TextureCache", "cannot decode picture (not a PNG): /a/play.png"),
            error("TextureCache", "cannot find picture: /a/missing.png"),
            error("SkeletonDataCache", "damaged settings file"),
            {eng::LogPriority::Warn, "UserDefault", "damaged settings file, as a warning"},
        };
        for (const eng::LogLine& l : lines) problems.onLog(l);
        problems.onFileWrite("/w/photo.png", true);
        problems.onFileWrite("/w/UserDefault.xml", false);
        problems.onFileWrite("/w/UserDefault.xml", false);
        problems.onFileWrite("/w/itemImage_0.png", false);
        // Eight log lines give three messages: the failed save, the repeated play.png, the picture
        // that is not found, the other tag and the warning add nothing. Four writes give two, as
        // the successful one and the second failure of the same path are silent.
        EXPECT_EQ(said,
                  (std::vector<std::string>{
                      "pg_host: damaged settings file /w/UserDefault.xml; kept the 2 keys read",
                      "pg_host: cannot read /w/UserDefault.xml; starting empty",
                      std::string("pg_host: cannot decode picture (not a PNG): /a/play.png; ") +
                          (placeholders ? "drawn as a damaged placeholder" : "left empty"),
                      "pg_host: the game could not write /w/UserDefault.xml",
                      "pg_host: the game could not write /w/itemImage_0.png",
                  }));
    }
}

// The play button's picture is there but broken, and the settings file of an earlier run
// is cut short: the tour still reaches the level select, and stderr says both, once.
TEST(ProblemLinesTest, ABrokenPictureIsADamagedBoxThatStillPlaysAndStderrSaysSo) {
    TempFolder dir;
    dir.write("assets/mainscreen_playbtn.png", "not a picture");
    // The text breaks off inside the second key's tag, so one whole key is left to keep, which is
    // the 1 in the message expected below.
    dir.write("writable/UserDefault.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n"
              "    <IsLocalAppLanguage>true</IsLocalAppLanguage>\n    <MyMulti");
    const ChildScriptRun run = runScriptInChild(
        dir, "tour.txt", "t.jsonl",
        {"--assets", dir.path() + "assets", "--writable", dir.path() + "writable"});
    const ChildResult& r = run.result;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string picture = dir.path() + "assets/mainscreen_playbtn.png";
    const std::string settings = dir.path() + "writable/UserDefault.xml";
    const std::vector<std::string> errLines = splitLines(r.err);
    ASSERT_EQ(errLines.size(), 2u) << r.err;
    // rfind with position 0 is a test for a prefix; the rest of the line stays free.
    EXPECT_EQ(errLines[0].rfind(
                  "pg_host: damaged settings file " + settings + "; kept the 1 key read", 0),
              0u)
        << errLines[0];
    // The reason in the brackets is not pinned down; only the start, the path and the ending are.
    EXPECT_EQ(errLines[1].rfind("pg_host: cannot decode picture (", 0), 0u) << errLines[1];
    EXPECT_NE(errLines[1].find("): " + picture + "; drawn as a damaged placeholder"),
              std::string::npos)
        << errLines[1];
    // After the run a file with the added .damaged suffix must lie beside the settings path.
    EXPECT_TRUE(fs::exists(settings + ".damaged"));

    const auto scenes = only(parseTrace(run.traceLines), {"scene"});
    std::vector<std::string> layers;
    for (const auto& j : scenes) layers.push_back(j["layer"]);
    // Stops here if the tour ended early, since the third layer is read next.
    ASSERT_GE(layers.size(), 3u);
    EXPECT_EQ(layers[2], "Level_screen") << "the damaged play button still takes the tap";
}
