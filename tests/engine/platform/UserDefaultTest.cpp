#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "PlatformFixture.h"
#include "engine/platform/UserDefault.h"

using eng::UserDefault;

namespace {

class UserDefaultTest : public PlatformFixture {
protected:
    UserDefault* store() { return UserDefault::getInstance(); }
    // What a new process would see.
    UserDefault* restart() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::string filePath() const { return writable() + UserDefault::fileName(); }
};

TEST_F(UserDefaultTest, MissingFileReadsAsEmptyWithoutComplaint) {
    EXPECT_FALSE(store()->getBoolForKey("useLocalLanguage"));
    EXPECT_EQ(store()->getIntegerForKey("languageId"), 0);
    EXPECT_EQ(store()->getFloatForKey("scaleRatio"), 0.0f);
    EXPECT_EQ(store()->getDoubleForKey("d"), 0.0);
    EXPECT_EQ(store()->getStringForKey("1000"), "");
    EXPECT_TRUE(store()->getBoolForKey("b", true));
    EXPECT_EQ(store()->getIntegerForKey("i", 13), 13);
    EXPECT_EQ(store()->getFloatForKey("scaleRatio", 1.0f), 1.0f);
    EXPECT_EQ(store()->getStringForKey("s", "dflt"), "dflt");
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(std::filesystem::exists(filePath()));  // reading creates nothing
}

TEST_F(UserDefaultTest, EveryTypeSurvivesARestartWithoutFlush) {
    store()->setBoolForKey("t", true);
    store()->setBoolForKey("f", false);
    store()->setIntegerForKey("max", INT_MAX);
    store()->setIntegerForKey("min", INT_MIN);
    store()->setIntegerForKey("neg", -1);
    store()->setFloatForKey("tenth", 0.1f);
    store()->setFloatForKey("tiny", 1e-38f);
    store()->setFloatForKey("big", std::numeric_limits<float>::max());
    store()->setDoubleForKey("dtenth", 0.1);
    store()->setDoubleForKey("dhuge", 1e300);
    store()->setDoubleForKey("ddenorm", 5e-324);
    store()->setStringForKey("str", "title.png");

    UserDefault* s = restart();
    EXPECT_TRUE(s->getBoolForKey("t", false));
    EXPECT_FALSE(s->getBoolForKey("f", true));
    EXPECT_EQ(s->getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(s->getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(s->getIntegerForKey("neg"), -1);
    EXPECT_EQ(s->getFloatForKey("tenth"), 0.1f);
    EXPECT_EQ(s->getFloatForKey("tiny"), 1e-38f);
    EXPECT_EQ(s->getFloatForKey("big"), std::numeric_limits<float>::max());
    EXPECT_EQ(s->getDoubleForKey("dtenth"), 0.1);
    EXPECT_EQ(s->getDoubleForKey("dhuge"), 1e300);
    EXPECT_EQ(s->getDoubleForKey("ddenorm"), 5e-324);
    EXPECT_EQ(s->getStringForKey("str"), "title.png");
    EXPECT_TRUE(log_.empty());
}

TEST_F(UserDefaultTest, KeysAndValuesWithAnyCharactersRoundTrip) {
    std::string allBytes;
    for (int c = 1; c < 256; ++c) allBytes += static_cast<char>(c);
    const std::string texts[] = {
        "",          "a=b",        "==",          "line\nbreak\n", "\r\n\t",
        "\"quoted\"", "100%",      "%41%",        "#end 0 0",      "#settings 1",
        "  spaced  ", "Grüße ✓ 日本", allBytes,    "flag_hero.atlas",
    };
    int n = 0;
    for (const std::string& t : texts) {
        std::string key = "k" + std::to_string(n++) + t;
        store()->setStringForKey(key.c_str(), t);
        store()->setStringForKey(t.c_str(), "value of " + t);
    }
    // Bytes that a C string cannot carry go through the byte-exact setter.
    store()->setValueForKey(std::string("nul\0key", 7), std::string("a\0b", 3));

    UserDefault* s = restart();
    n = 0;
    for (const std::string& t : texts) {
        std::string key = "k" + std::to_string(n++) + t;
        EXPECT_EQ(s->getStringForKey(key.c_str(), "missing"), t) << key;
        EXPECT_EQ(s->getStringForKey(t.c_str()), "value of " + t) << t;
    }
    EXPECT_TRUE(s->hasKey(std::string("nul\0key", 7)));
    EXPECT_FALSE(s->hasKey("nul"));
    EXPECT_TRUE(log_.empty());
}

TEST_F(UserDefaultTest, DamagedFileReadsAsEmptyWithOneLoggedError) {
    store()->setIntegerForKey("resetCount", 1003);
    store()->setStringForKey("1000", "hero.atlas");
    store()->setFloatForKey("scaleRatio", 1.0f);
    const std::string whole = readFile(filePath());
    ASSERT_FALSE(whole.empty());
    std::string flipped = whole;
    flipped[whole.find("1003")] = '2';  // one changed byte inside an entry

    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"header only", whole.substr(0, whole.find('\n') + 1)},
        {"cut inside an entry", whole.substr(0, whole.find("1003") + 2)},
        {"cut before the last newline", whole.substr(0, whole.size() - 1)},
        {"cut inside the trailer", whole.substr(0, whole.size() - 8)},
        {"one byte changed", flipped},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0garbage=1\n", 20)},
        {"an XML settings file", "<?xml version=\"1.0\"?><userDefaultRoot><a>1</a></userDefaultRoot>"},
        {"duplicated body", whole + whole},
    };
    for (const Case& c : cases) {
        writeFile(filePath(), c.content);
        log_.clear();
        UserDefault* s = restart();
        EXPECT_EQ(s->getIntegerForKey("resetCount"), 0) << c.what;
        EXPECT_EQ(s->getStringForKey("1000"), "") << c.what;
        EXPECT_EQ(errorCount(), 1) << c.what;
        EXPECT_EQ(log_.size(), 1u) << c.what;
        EXPECT_EQ(readFile(filePath() + ".damaged"), c.content) << c.what << ": the bytes are kept";
    }
    // The next write replaces the damaged file with a sound one.
    store()->setIntegerForKey("slotIndex", 1);
    log_.clear();
    EXPECT_EQ(restart()->getIntegerForKey("slotIndex"), 1);
    EXPECT_TRUE(log_.empty());
}

TEST_F(UserDefaultTest, FailedWriteKeepsThePreviousFile) {
    store()->setStringForKey("kept", "old");
    const std::string before = readFile(filePath());
    log_.clear();
    {
        FileSizeLimit limit(before.size() + 16);
        store()->setStringForKey("big", std::string(8192, 'x'));
        // The value is still there for this run.
        EXPECT_EQ(store()->getStringForKey("big").size(), 8192u);
        EXPECT_FALSE(store()->flush());  // still failing
    }
    EXPECT_GE(errorCount(), 1);
    EXPECT_EQ(readFile(filePath()), before);
    EXPECT_EQ(listFolder(writable()), std::vector<std::string>{UserDefault::fileName()});

    // Once writes work again, flush() saves what was set meanwhile.
    EXPECT_TRUE(store()->flush());
    UserDefault* s = restart();
    EXPECT_EQ(s->getStringForKey("kept"), "old");
    EXPECT_EQ(s->getStringForKey("big").size(), 8192u);
}

TEST_F(UserDefaultTest, MissingWritableFolderLogsAndKeepsValuesInMemory) {
    std::string folder = root_ + "/later/";
    eng::FileUtils::getInstance()->setWritablePath(folder);
    UserDefault* s = restart();
    s->setIntegerForKey("stage", 6);
    EXPECT_GE(errorCount(), 1);
    EXPECT_EQ(s->getIntegerForKey("stage"), 6);
    EXPECT_FALSE(std::filesystem::exists(folder));

    std::filesystem::create_directories(folder);
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(restart()->getIntegerForKey("stage"), 6);
}

TEST_F(UserDefaultTest, TypedReadsOfOtherTextsParseOrFallBack) {
    struct Case {
        const char* stored;
        int asInt;       // default 77
        bool asBool;     // default true
        float asFloat;   // default -1
    } cases[] = {
        {"12", 12, true, 12.0f},
        {"0", 0, false, 0.0f},
        {" -5 ", -5, true, -5.0f},
        {"3.7", 3, true, 3.7f},
        {"-3.7", -3, true, -3.7f},
        {"1e10", INT_MAX, true, 1e10f},
        {"-99999999999999", INT_MIN, true, -99999999999999.0f},
        {"true", 1, true, 1.0f},
        {"false", 0, false, 0.0f},
        {"abc", 77, true, -1.0f},
        {"12abc", 77, true, -1.0f},
        {"", 77, true, -1.0f},
    };
    for (const Case& c : cases) {
        store()->setStringForKey("k", c.stored);
        EXPECT_EQ(store()->getIntegerForKey("k", 77), c.asInt) << c.stored;
        EXPECT_EQ(store()->getBoolForKey("k", true), c.asBool) << c.stored;
        EXPECT_FLOAT_EQ(store()->getFloatForKey("k", -1.0f), c.asFloat) << c.stored;
    }
    store()->setIntegerForKey("n", 42);
    EXPECT_EQ(store()->getStringForKey("n"), "42");
    store()->setFloatForKey("nan", std::nanf(""));
    EXPECT_TRUE(std::isnan(restart()->getFloatForKey("nan")));
    EXPECT_EQ(store()->getIntegerForKey("nan", 5), 5);
}

TEST_F(UserDefaultTest, DeleteIsWrittenThroughAndListenerHearsChanges) {
    std::vector<UserDefault::Change> heard;
    store()->setListener([&](const UserDefault::Change& c) { heard.push_back(c); });
    store()->setIntegerForKey("a", 1);
    store()->setIntegerForKey("b", 2);
    store()->deleteValueForKey("a");
    store()->deleteValueForKey("never-set");
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].key, "a");
    EXPECT_EQ(heard[0].value, "1");
    EXPECT_TRUE(heard[0].written);
    EXPECT_TRUE(heard[2].deleted);

    UserDefault* s = restart();
    EXPECT_FALSE(s->hasKey("a"));
    EXPECT_EQ(s->getIntegerForKey("a", -1), -1);
    EXPECT_EQ(s->getIntegerForKey("b"), 2);
}

}  // namespace
