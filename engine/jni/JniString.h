#pragma once

#include <jni.h>

#include <cstddef>
#include <string>

namespace eng {

// Text between our UTF-8 strings and Java's UTF-16 ones. Done here rather than through the
// JNI's "modified UTF-8" calls, which mangle characters outside the BMP and embedded NULs and
// which -Xcheck:jni rejects on bytes that are not valid UTF-8.
class JniString {
public:
    // Invalid or truncated byte sequences become U+FFFD; an embedded NUL is kept.
    static std::u16string toUtf16(const std::string& utf8);
    // A lone surrogate becomes U+FFFD.
    static std::string toUtf8(const char16_t* text, size_t length);

    // A new local reference the caller deletes; nullptr (exception cleared) if Java can't
    // make it. Not allowed with a null env.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    // The text of a Java string; "" for null. Not allowed with a null env.
    static std::string toString(JNIEnv* env, jstring text);
};

}  // namespace eng
