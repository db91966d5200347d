/*
 * Checks the text conversions between UTF-8 and UTF-16 and the JSON form in which call arguments
 * are rendered, with no JVM involved. Malformed input is never an error in either direction: the
 * bad part becomes U+FFFD and the text around it is kept.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/jni/JniArg.h"
#include "engine/jni/JniCall.h"
#include "engine/jni/JniString.h"

using eng::JniString;

namespace {

// U+FFFD in UTF-8, the mark that stands in for text that can't be converted.
const std::string kReplacement = "\xEF\xBF\xBD";

struct Utf8Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

}  // namespace

TEST(JniString, Utf8ToUtf16) {
    const Utf8Case cases[] = {
        {"empty", "", u""},
        {"ascii", "Main : MainScreen", u"Main : MainScreen"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four bytes become a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"embedded NUL is kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"invalid lead byte", "\xFF", u"\uFFFD"},
        {"overlong encoding", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"cut short at the end", "ok\xE2\x82", u"ok\uFFFD"},
        {"cut short by a new character", "\xE2\x82z", u"\uFFFDz"},
    };
    // The number of marks depends on the lead byte. C0 can't start a character, so C0 and AF give
    // one mark each, while E0 80 AF begins with a valid three-byte lead and gives one mark for the
    // whole. In E2 82 z the z is not swallowed: one mark, then z.
    for (const auto& c : cases) {
        EXPECT_EQ(JniString::toUtf16(c.utf8), c.utf16) << c.what;
    }
}

TEST(JniString, Utf16ToUtf8) {
    const struct {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"ascii", u"abc", "abc"},
        {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"BMP", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {"NUL", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"lone high surrogate", u"a\xD800" u"b", "a" + kReplacement + "b"},
        {"lone low surrogate", u"\xDC00", kReplacement},
        {"high surrogate at the end", u"x\xD83D", "x" + kReplacement},
    };
    for (const auto& c : cases) {
        // The length is passed separately, so a NUL in the middle doesn't end the text.
        EXPECT_EQ(JniString::toUtf8(c.utf16.data(), c.utf16.size()), c.utf8) << c.what;
    }
}

TEST(JniCall, JsonRenderingOfArguments) {
    const struct {
        std::string rendered;
        std::string expected;
    } cases[] = {
        {eng::JniCall::jsonString("plain"), R"("plain")"},
        {eng::JniCall::jsonString("say \"hi\"\\\n\t"), R"("say \"hi\"\\\n\t")"},
        {eng::JniCall::jsonString(std::string("\x01", 1)), R"("\u0001")"},
        {eng::JniCall::jsonString("\xFF"), "\"" + kReplacement + "\""},
        {eng::JniArg<const char*>::json(nullptr), "null"},
        {eng::JniArg<bool>::json(false), "false"},
        {eng::JniArg<int>::json(-2147483647 - 1), "-2147483648"},
        {eng::JniArg<long long>::json(9007199254740993LL), "9007199254740993"},
        {eng::JniArg<float>::json(0.1f), "0.1"},
        {eng::JniArg<double>::json(-2.5), "-2.5"},
        {eng::JniArg<double>::json(std::numeric_limits<double>::infinity()), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.rendered, c.expected);

    eng::JniCall call;
    // The entries are already JSON text, so argsJson only joins them; quoting again would spoil
    // "a.png".
    call.args = {"\"a.png\"", "3", "false"};
    EXPECT_EQ(call.argsJson(), R"(["a.png",3,false])");
}
