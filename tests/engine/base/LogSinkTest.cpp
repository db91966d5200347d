// The platform log hands every line to one replaceable sink; text from outside is carried
// byte for byte and never read as a format.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

using namespace eng;

namespace {

// Collects every line written during a test. The sink refers to the fixture object itself, so
// TearDown must put the previous sink back before that object is gone.
class LogSinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = setLogSink([this](const LogLine& l) { lines.push_back(l); });
    }
    void TearDown() override { setLogSink(previous_); }

    std::vector<LogLine> lines;

  private:
    LogSink previous_;
};

TEST_F(LogSinkTest, OutsideTextIsCarriedAsItIs) {
    // The text with a NUL is built with its length of 8, as a plain literal would end at the NUL.
    // The 70000 characters would reveal a buffer of fixed size.
    const std::string texts[] = {
        "%s%s%s%n%n",
        "100% done",
        "%",
        "",
        "tab\there\nnewline",
        std::string("nul\0byte", 8),
        std::string(70000, 'x'),
    };
    // The tag holds a conversion as well and must come through just as untouched as the text.
    for (const std::string& t : texts) logWrite(LogPriority::Debug, "tag %d", t);
    // The loop below indexes both lists together, so their sizes have to agree first.
    ASSERT_EQ(lines.size(), std::size(texts));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, texts[i]) << i;
        EXPECT_EQ(lines[i].tag, "tag %d");
        EXPECT_EQ(lines[i].priority, LogPriority::Debug);
    }
}

TEST_F(LogSinkTest, PrintFormatsItsOwnLiteralAndTakesArgumentsAsText) {
    logPrint(LogPriority::Info, "GoogleAnalyticsJni", "MoreAppExtras : %d", 3);
    logPrint(LogPriority::Info, "t", "MoreAppImgPath : %s", "%s%n");  // outside text as an argument
    // A null tag arrives as an empty one, and 5000 characters arrive uncut.
    logPrint(LogPriority::Warn, nullptr, "%s", std::string(5000, 'y').c_str());
    logPrint(LogPriority::Error, "t", "%s", "");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "MoreAppExtras : 3");
    EXPECT_EQ(lines[0].tag, "GoogleAnalyticsJni");
    EXPECT_EQ(lines[1].text, "MoreAppImgPath : %s%n");
    EXPECT_EQ(lines[2].text, std::string(5000, 'y'));
    EXPECT_EQ(lines[2].tag, "");
    EXPECT_EQ(lines[3].text, "");
    EXPECT_EQ(lines[3].priority, LogPriority::Error);
}

TEST_F(LogSinkTest, ReplacingTheSinkReturnsThePreviousOne) {
    std::vector<std::string> second;
    // `mine` now holds the fixture's sink, so installing it again later makes `lines` grow once
    // more.
    LogSink mine = setLogSink([&](const LogLine& l) { second.push_back(l.text); });
    logWrite(LogPriority::Info, "t", "to the second");
    LogSink back = setLogSink(mine);
    // A sink that was replaced is still an ordinary callable, so this line lands in `second`
    // although the log no longer uses it.
    back(LogLine{LogPriority::Info, "t", "called directly"});
    logWrite(LogPriority::Info, "t", "to the first");
    EXPECT_EQ(second, (std::vector<std::string>{"to the second", "called directly"}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "to the first");

    // An empty sink puts the default back (it prints; the lines stop coming here).
    setLogSink({});
    logWrite(LogPriority::Verbose, "t", "to stderr");
    EXPECT_EQ(lines.size(), 1u);
}

// Lines written from several threads at once arrive whole, one call of the sink each.
TEST_F(LogSinkTest, LinesFromSeveralThreadsArriveWhole) {
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        // The letter index is captured by value because the loop variable changes while the thread
        // runs.
        writers.emplace_back([w] {
            for (int i = 0; i < 200; ++i)
                logWrite(LogPriority::Debug, "w", std::string(64, char('a' + w)));
        });
    }
    // All writers must be done before `lines` is read here. During the run the sink appends to a
    // plain vector without a lock of its own and depends on being called for one line at a time.
    for (std::thread& t : writers) t.join();
    ASSERT_EQ(lines.size(), 800u);
    // Each writer repeats a single letter, so a line mixed from two threads would differ from 64
    // copies of its first character.
    for (const LogLine& l : lines) EXPECT_EQ(l.text, std::string(64, l.text[0]));
}

}  // namespace

// The sink writes a line from within its own call. The nested line has another tag, so the nesting
// ends there and the count is 2: the outer line and the inner one.
TEST(LogSinkReentry, ASinkMayLogInItsTurn) {
    int calls = 0;
    eng::LogSink previous = eng::setLogSink([&](const eng::LogLine& line) {
        ++calls;
        if (line.tag == "outer") eng::logWrite(eng::LogPriority::Info, "inner", "from the sink");
    });
    eng::logWrite(eng::LogPriority::Info, "outer", "text");
    // The sink refers to the local `calls`, so it has to be taken out before the test returns.
    eng::setLogSink(previous);
    EXPECT_EQ(calls, 2);
}
