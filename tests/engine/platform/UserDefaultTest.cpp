/*
 * Checks the key-value store against the file it keeps in the writable folder: values are set
 * through one instance, the instance is destroyed, and a new one has to read the same values back.
 * Other tests put hand-made, cut or damaged text in that file first, or make writing fail, and
 * then look at the surviving keys, the logged errors and the bytes on disk. The fixture gives each
 * test an empty folder and no live instance. A pointer from before a restart is dead after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "PlatformFixture.h"
#include "engine/platform/UserDefault.h"

using eng::UserDefault;

namespace {

class UserDefaultTest : public PlatformFixture {
protected:
    // Asks for the instance on each use, so it stays valid after restart() has replaced the
    // object.
    UserDefault* store() { return UserDefault::getInstance(); }
    // What a new process would see.
    UserDefault* restart() {
        // Dropping the instance takes its memory of the values with it, so what the next one
        // returns has to come from the file. Pointers obtained earlier must not be used after
        // this.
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
    // The same kind of reads with a default given: an absent key returns that default instead of
    // false, zero or the empty text.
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
    // These are compared for exact equality after the restart, so the text in the file needs
    // enough digits to give back the same bits: up to 9 for a float and 17 for a double.
    store()->setFloatForKey("tenth", 0.1f);
    store()->setFloatForKey("tiny", 1e-38f);
    store()->setFloatForKey("big", std::numeric_limits<float>::max());
    store()->setDoubleForKey("dtenth", 0.1);
    store()->setDoubleForKey("dhuge", 1e300);
    // The smallest positive double, a denormal. It turns into 0 if writing or parsing loses the
    // denormal range.
    store()->setDoubleForKey("ddenorm", 5e-324);
    store()->setStringForKey("str", "title.png");

    UserDefault* s = restart();
    // The default is the opposite of the stored value, so a lost key cannot pass for a correct
    // read.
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
    // Starts at 1 because the setter used below takes its key as a C string, which a zero byte
    // would end. The result is 255 bytes and not valid UTF-8.
    for (int c = 1; c < 256; ++c) allBytes += static_cast<char>(c);
    const std::string texts[] = {
        "",          "a=b",        "==",          "line\nbreak\n", "\r\n\t",
        "\"quoted\"", "100%",      "%41%",        "#end 0 0",      "#settings 1",
        "  spaced  ", "Grüße ✓ 日本", allBytes,    "flag_hero.atlas",
    };
    int n = 0;
    for (const std::string& t : texts) {
        // The running number keeps these keys apart from each other and from the bare texts, which
        // serve as keys themselves in the second call. The first text is empty, so an empty key is
        // covered too.
        std::string key = "k" + std::to_string(n++) + t;
        store()->setStringForKey(key.c_str(), t);
        store()->setStringForKey(t.c_str(), "value of " + t);
    }
    // Bytes that a C string cannot carry go through the byte-exact setter.
    store()->setValueForKey(std::string("nul\0key", 7), std::string("a\0b", 3));

    UserDefault* s = restart();
    // Counting starts again so that the second pass builds the same keys as the first.
    n = 0;
    for (const std::string& t : texts) {
        std::string key = "k" + std::to_string(n++) + t;
        EXPECT_EQ(s->getStringForKey(key.c_str(), "missing"), t) << key;
        EXPECT_EQ(s->getStringForKey(t.c_str()), "value of " + t) << t;
    }
    // The length is passed because the std::string constructor would otherwise stop at the zero
    // byte. The check after it shows that the key was not shortened to the part before that byte.
    EXPECT_TRUE(s->hasKey(std::string("nul\0key", 7)));
    EXPECT_FALSE(s->hasKey("nul"));
    EXPECT_TRUE(log_.empty());
}

TEST_F(UserDefaultTest, TheFileIsXmlWithOneElementPerKey) {
    // The keys are set in a different order from the one expected in the file, which is sorted by
    // byte value: digits, then capitals, then small letters. The key written as hexadecimal takes
    // its place by its real bytes, between SpineIndex and title.
    store()->setIntegerForKey("SpineIndex", 3);
    store()->setFloatForKey("Scale_Ratio", 1.0f);
    // An XML element name cannot begin with a digit, so this key moves to an attribute of a
    // general entry element.
    store()->setStringForKey("1000", "hero.atlas");       // not an element name
    store()->setStringForKey("title", "Fish & <Chips>");  // escaped as XML does
    // A zero byte is not allowed in XML, and a parser turns a carriage return with line feed into
    // a single line feed. Key and value are therefore written as hexadecimal pairs: a, CR, LF, b
    // becomes 610D0A62.
    store()->setValueForKey(std::string("n\0l", 3), "a\r\nb");  // what XML cannot carry
    EXPECT_EQ(readFile(filePath()),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<userDefaultRoot>\n"
              "    <entry key=\"1000\">hero.atlas</entry>\n"
              "    <Scale_Ratio>1</Scale_Ratio>\n"
              "    <SpineIndex>3</SpineIndex>\n"
              "    <entry keyHex=\"6E006C\" valueHex=\"610D0A62\" />\n"
              "    <title>Fish &amp; &lt;Chips&gt;</title>\n"
              "</userDefaultRoot>\n");
}

TEST_F(UserDefaultTest, AnXmlFileWrittenElsewhereReads) {
    // Uses forms the store does not write itself: a byte order mark, single quotes, CRLF line
    // ends, a comment, no indentation, spaces around a number, a self-closing element and
    // character references. The path is absolute, so writeFile() does not put it under the asset
    // folder.
    writeFile(filePath(),
              "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>\r\n"
              "<!-- settings -->\r\n"
              "<userDefaultRoot><IsLocalAppLanguage>true</IsLocalAppLanguage>"
              "<MyMultiLanguageID> 5 </MyMultiLanguageID><empty/>"
              "<entry key=\"1000\">hero.atlas</entry><quoted>&quot;a&#x41;&#66;&quot;</quoted>"
              "</userDefaultRoot>\r\n");
    UserDefault* s = restart();
    EXPECT_TRUE(s->getBoolForKey("IsLocalAppLanguage"));
    EXPECT_EQ(s->getIntegerForKey("MyMultiLanguageID"), 5);
    EXPECT_TRUE(s->hasKey("empty"));
    // The key exists with an empty value, so the default is not used.
    EXPECT_EQ(s->getStringForKey("empty", "x"), "");
    EXPECT_EQ(s->getStringForKey("1000"), "hero.atlas");
    // Hexadecimal 41 is A and decimal 66 is B, so both kinds of character reference are decoded,
    // along with the named quotes.
    EXPECT_EQ(s->getStringForKey("quoted"), "\"aAB\"");
    EXPECT_TRUE(log_.empty());
}

TEST_F(UserDefaultTest, AFileCutAnywhereKeepsEveryKeyClosedBeforeTheCut) {
    // Listed in the sorted order of the file, which the offsets below rely on. The value of two
    // spaces checks that blank text is kept and not taken for indentation.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"1000", "hero.atlas"}, {"resetCount", "1003"}, {"scaleRatio", "1.25"}, {"zz", "  "}};
    for (const auto& [key, value] : values) store()->setStringForKey(key.c_str(), value);
    const std::string whole = readFile(filePath());
    // Where each key's element ends, in file order.
    std::vector<size_t> ends;
    for (const auto& [key, value] : values) {
        // The numeric key is stored in an entry element, so its end tag does not bear its name.
        const std::string close = key == "1000" ? "</entry>" : "</" + key + ">";
        ends.push_back(whole.find(close) + close.size());
    }
    // Just behind the root's end tag, with only the final line feed left. In this loop, the cut at
    // exactly this offset is therefore the single one that counts as undamaged.
    const size_t rootEnd = whole.find("</userDefaultRoot>") + std::string("</userDefaultRoot>").size();

    // Starts with an empty file, which counts as damaged, unlike one that does not exist.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut << ": ..." << whole.substr(cut > 12 ? cut - 12 : 0, 12));
        const std::string content = whole.substr(0, cut);
        writeFile(filePath(), content);
        // Cleared in each round, so the counts below belong to this load alone.
        log_.clear();
        UserDefault* s = restart();
        for (size_t k = 0; k < values.size(); ++k) {
            // The cut leaves the bytes before that offset, so an element is whole when its end is
            // not beyond it. One byte less and the key must be gone, not present with a shortened
            // value.
            const bool kept = ends[k] <= cut;
            EXPECT_EQ(s->hasKey(values[k].first), kept) << values[k].first;
            if (kept) {
                EXPECT_EQ(s->getStringForKey(values[k].first.c_str()), values[k].second);
            }
        }
        const bool damaged = cut < rootEnd;
        EXPECT_EQ(errorCount(), damaged ? 1 : 0);
        EXPECT_EQ(log_.size(), damaged ? 1u : 0u);
        if (damaged) {
            // Earlier rounds left a copy under the same name, so this also shows that the copy is
            // replaced by the latest damaged content.
            EXPECT_EQ(readFile(filePath() + ".damaged"), content) << "the bytes are kept";
        }
        // Neighbouring cuts tend to fail alike, so the first failing one ends the loop and keeps
        // the output short.
        if (HasFailure()) break;
    }
}

TEST_F(UserDefaultTest, ADamagedFileKeepsTheKeysBeforeTheDamageWithOneLoggedError) {
    store()->setIntegerForKey("resetCount", 1003);
    store()->setStringForKey("1000", "hero.atlas");
    store()->setFloatForKey("scaleRatio", 1.0f);
    const std::string whole = readFile(filePath());
    ASSERT_FALSE(whole.empty());
    // Replaces the first occurrence only. The searched text must be present: otherwise find()
    // returns npos and replace() throws.
    const auto changed = [&](const std::string& from, const std::string& to) {
        std::string text = whole;
        text.replace(text.find(from), from.size(), to);
        return text;
    };

    // Reading stops at the damage, so keys behind it are lost even if they are intact. With a
    // wrong end tag on resetCount, both it and scaleRatio are gone and only 1000 stays. For a key
    // that appears twice, the first value, 1003, holds and the later 7 is not taken. A second root
    // costs no keys but is still an error.
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> kept;  // in file order: 1000, resetCount, scaleRatio
    } cases[] = {
        {"empty", "", {}},
        {"the declaration only", whole.substr(0, whole.find('\n') + 1), {}},
        {"a changed end tag", changed("</resetCount>", "</resetCounts>"), {"1000"}},
        {"a broken attribute", changed("key=\"1000\"", "key=\"1000"), {}},
        {"damaged hexadecimal", changed("<scaleRatio>1</scaleRatio>", "<entry keyHex=\"6\" />"),
         {"1000", "resetCount"}},
        {"a key twice", changed("<scaleRatio>1</scaleRatio>", "<resetCount>7</resetCount>"),
         {"1000", "resetCount"}},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0garbage=1\n", 20), {}},
        {"the old line format", "#settings 1\nresetCount=1003\n#end 1 0123456789abcdef\n", {}},
        {"a second root behind the first", whole + whole, {"1000", "resetCount", "scaleRatio"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(filePath(), c.content);
        log_.clear();
        UserDefault* s = restart();
        const auto has = [&](const char* key) {
            return std::find(c.kept.begin(), c.kept.end(), key) != c.kept.end();
        };
        // A key that did not survive must read as if it had never been set: empty text, 0, or not
        // present.
        EXPECT_EQ(s->getStringForKey("1000"), has("1000") ? "hero.atlas" : "");
        EXPECT_EQ(s->getIntegerForKey("resetCount"), has("resetCount") ? 1003 : 0);
        EXPECT_EQ(s->hasKey("scaleRatio"), has("scaleRatio"));
        EXPECT_EQ(errorCount(), 1);
        EXPECT_EQ(log_.size(), 1u);
        EXPECT_EQ(readFile(filePath() + ".damaged"), c.content) << "the bytes are kept";
    }
    // The next write replaces the damaged file with a sound one.
    store()->setIntegerForKey("slotIndex", 1);
    // Drops what the earlier loads logged, so the final check speaks only for reading the
    // rewritten file.
    log_.clear();
    EXPECT_EQ(restart()->getIntegerForKey("slotIndex"), 1);
    EXPECT_TRUE(log_.empty());
}

TEST_F(UserDefaultTest, FailedWriteKeepsThePreviousFile) {
    store()->setStringForKey("kept", "old");
    const std::string before = readFile(filePath());
    log_.clear();
    {
        // The limit leaves room for the old content plus 16 bytes, so writing the 8192-byte value
        // begins and then fails part way. It ends with this block.
        FileSizeLimit limit(before.size() + 16);
        store()->setStringForKey("big", std::string(8192, 'x'));
        // The value is still there for this run.
        EXPECT_EQ(store()->getStringForKey("big").size(), 8192u);
        EXPECT_FALSE(store()->flush());  // still failing
    }
    EXPECT_GE(errorCount(), 1);
    // The old bytes must be untouched after the failed attempts, so the store cannot write
    // directly over its only good file. The folder listing then shows that no partial file stays
    // behind.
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
    // The restart comes after the path change, so the new instance works with the folder that does
    // not exist yet.
    UserDefault* s = restart();
    s->setIntegerForKey("stage", 6);
    EXPECT_GE(errorCount(), 1);
    EXPECT_EQ(s->getIntegerForKey("stage"), 6);
    // The failed write must not create the folder by itself.
    EXPECT_FALSE(std::filesystem::exists(folder));

    std::filesystem::create_directories(folder);
    // Nothing is set again after the folder appears, so flush() has to save the value kept in
    // memory since the failed write.
    EXPECT_TRUE(s->flush());
    EXPECT_EQ(restart()->getIntegerForKey("stage"), 6);
}

TEST_F(UserDefaultTest, TypedReadsOfOtherTextsParseOrFallBack) {
    // A number must fill the whole text apart from spaces around it: 12abc gives the default, not
    // 12. Fractions are cut toward zero, so -3.7 becomes -3, and values beyond the range of int
    // stop at its limits, as 1e10 does at INT_MAX. With a default of true, only the rows 0 and
    // false can tell a parsed bool from a fallback.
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
    // Numbers are readable as strings too, in the form in which they were written.
    store()->setIntegerForKey("n", 42);
    EXPECT_EQ(store()->getStringForKey("n"), "42");
    store()->setFloatForKey("nan", std::nanf(""));
    // NaN is unequal to itself, so an equality check could not pass. It has no integer value
    // either, and the integer read after it falls back to its default.
    EXPECT_TRUE(std::isnan(restart()->getFloatForKey("nan")));
    EXPECT_EQ(store()->getIntegerForKey("nan", 5), 5);
}

TEST_F(UserDefaultTest, DeleteIsWrittenThroughAndListenerHearsChanges) {
    std::vector<UserDefault::Change> heard;
    // Each change is copied, so the list can be examined after the calls have returned.
    store()->setListener([&](const UserDefault::Change& c) { heard.push_back(c); });
    store()->setIntegerForKey("a", 1);
    store()->setIntegerForKey("b", 2);
    store()->deleteValueForKey("a");
    store()->deleteValueForKey("never-set");
    // Four calls give four changes: deleting a key that was never set is reported as well. The
    // count is checked first because the lines below index the list.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].key, "a");
    EXPECT_EQ(heard[0].value, "1");
    EXPECT_TRUE(heard[0].written);
    EXPECT_TRUE(heard[2].deleted);

    // No flush comes before this, so the deletion has to be in the file already; otherwise the old
    // value 1 would return.
    UserDefault* s = restart();
    EXPECT_FALSE(s->hasKey("a"));
    EXPECT_EQ(s->getIntegerForKey("a", -1), -1);
    EXPECT_EQ(s->getIntegerForKey("b"), 2);
}

}  // namespace
