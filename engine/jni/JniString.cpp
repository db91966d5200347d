/*
 * Converts text one code point at a time between UTF-8 and UTF-16, and uses that to create and
 * read Java strings. newString goes through toUtf16 and toString through toUtf8. Malformed text
 * doesn't fail a conversion; the bad part becomes U+FFFD. Lengths are passed explicitly, so an
 * embedded NUL doesn't end the text.
 */
#include "engine/jni/JniString.h"

#include "engine/base/Utf8.h"
#include "engine/jni/JniHelper.h"

namespace eng {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Above 0xFFFF a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, whose top bits 0x3D
// give D83D and low ten bits 0x200 give DE00.
void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// The lead byte shows the sequence length and each later byte carries six bits: U+20AC becomes E2
// 82 AC. toUtf8 replaces lone surrogates before they get here.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::u16string JniString::toUtf16(const std::string& utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    // A sequence cut short or with a bad continuation byte is replaced as a whole up to the
    // offending byte, which then starts afresh.
    for (size_t i = 0, length = 0; i < utf8.size(); i += length) {
        char32_t cp = 0;
        // `length` drives the loop after a failed decode too, so decodeUtf8 must report at least 1
        // or the loop would not advance.
        if (decodeUtf8(utf8, i, cp, length)) appendUtf16(out, cp);
        else out.push_back(kReplacement);
    }
    return out;
}

std::string JniString::toUtf8(const char16_t* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const char16_t u = text[i];
        // The bounds test comes before text[i + 1] is read, so a high surrogate at the very end
        // falls through to the replacement branch. D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // U+1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

jstring JniString::newString(JNIEnv* env, const std::string& utf8) {
    const std::u16string units = toUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is UTF-16");
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                               static_cast<jsize>(units.size()));
    if (JniHelper::clearException(env)) {
        if (s) env->DeleteLocalRef(s);
        return nullptr;
    }
    return s;
}

std::string JniString::toString(JNIEnv* env, jstring text) {
    if (!text) return {};
    // The length is fetched separately because the characters from GetStringChars need not end in
    // a NUL.
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        JniHelper::clearException(env);
        return {};
    }
    std::string out = toUtf8(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    env->ReleaseStringChars(text, chars);
    return out;
}

}  // namespace eng
