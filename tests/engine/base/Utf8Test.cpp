/*
 * Decodes one code point from the start of each sample and checks the result together with the
 * number of bytes to move on by, which is never 0 here, so that a reader gets past broken text
 * too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Utf8.h"

namespace {

TEST(Utf8Test, ReadsEachCodePointOrSaysHowManyBytesToSkip) {
    const struct {
        std::string text;
        bool ok;
        char32_t codePoint;  // when ok
        size_t length;
    } cases[] = {
        {"A", true, U'A', 1},
        {std::string("\0", 1), true, 0, 1},
        {"\xC3\xA9", true, 0xE9, 2},
        {"\xE2\x9C\x93", true, 0x2713, 3},
        {"\xF0\x9F\x98\x80", true, 0x1F600, 4},
        {"\x80", false, 0, 1},              // continues nothing
        {"\xC0\xAF", false, 0, 1},          // overlong lead
        {"\xE0\x80\xAF", false, 0, 3},      // overlong
        {"\xED\xA0\x80", false, 0, 3},      // a surrogate
        {"\xF4\x90\x80\x80", false, 0, 4},  // past U+10FFFF
        {"\xE2\x9C", false, 0, 2},          // cut short
        {"\xE2"
         "A",
         false, 0, 1},  // broken: "A" starts afresh
        {"\xFF", false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        // Neither start value is an expected result, so even the NUL sample, with code point 0,
        // shows that the decoder wrote its output.
        char32_t cp = 0xDEAD;
        size_t length = 0;
        EXPECT_EQ(eng::decodeUtf8(c.text, 0, cp, length), c.ok);
        EXPECT_EQ(length, c.length);
        // For malformed bytes only the length is checked; the code point is left open.
        if (c.ok) {
            EXPECT_EQ(cp, c.codePoint);
        }
    }
}

}  // namespace
