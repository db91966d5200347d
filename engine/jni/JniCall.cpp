#include "engine/jni/JniCall.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/jni/JniArg.h"
#include "engine/jni/JniString.h"

namespace eng {

std::string JniCall::argsJson() const {
    std::string out = "[";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ',';
        out += args[i];
    }
    return out + "]";
}

std::string JniCall::jsonString(const std::string& text) {
    // Through UTF-16 and back, so that bytes which are not UTF-8 can't make the trace invalid.
    const std::u16string units = JniString::toUtf16(text);
    const std::string clean = JniString::toUtf8(units.data(), units.size());
    std::string out = "\"";
    for (const char c : clean) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

namespace {

// The shortest decimal text that reads back as the same value of type T.
template <class T>
std::string shortestNumber(T v) {
    if (!std::isfinite(v)) return "null";  // JSON has no NaN or infinity
    char buf[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (static_cast<T>(std::strtod(buf, nullptr)) == v) break;
    }
    return buf;
}

}  // namespace

std::string jniJsonNumber(float v) { return shortestNumber(v); }
std::string jniJsonNumber(double v) { return shortestNumber(v); }

}  // namespace eng
