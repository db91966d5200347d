#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/jni/JniCall.h"
#include "engine/jni/JniStaticCall.h"

namespace eng {

// How one C++ argument type of the convenience calls maps to a JNI parameter: its type
// descriptor, its jvalue (strings become local references owned by the call) and its JSON
// rendering for the call observer. Types without a mapping don't compile.
template <class T, class Enable = void>
struct JniArg {
    static_assert(sizeof(T) == 0, "no JNI mapping for this argument type");
};

template <>
struct JniArg<bool> {
    static constexpr const char* descriptor = "Z";
    static jvalue value(JniStaticCall&, bool v) { jvalue j; j.z = v ? JNI_TRUE : JNI_FALSE; return j; }
    static std::string json(bool v) { return v ? "true" : "false"; }
};

template <class T>
struct JniArg<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                  sizeof(T) <= 4 && std::is_signed_v<T>>> {
    static constexpr const char* descriptor = "I";
    static jvalue value(JniStaticCall&, T v) { jvalue j; j.i = static_cast<jint>(v); return j; }
    static std::string json(T v) { return std::to_string(static_cast<int32_t>(v)); }
};

template <class T>
struct JniArg<T, std::enable_if_t<std::is_integral_v<T> && sizeof(T) == 8 && std::is_signed_v<T>>> {
    static constexpr const char* descriptor = "J";
    static jvalue value(JniStaticCall&, T v) { jvalue j; j.j = static_cast<jlong>(v); return j; }
    static std::string json(T v) { return std::to_string(static_cast<int64_t>(v)); }
};

// Shortest round-tripping decimal text; "null" for NaN and infinities.
std::string jniJsonNumber(float v);
std::string jniJsonNumber(double v);

template <>
struct JniArg<float> {
    static constexpr const char* descriptor = "F";
    static jvalue value(JniStaticCall&, float v) { jvalue j; j.f = v; return j; }
    static std::string json(float v) { return jniJsonNumber(v); }
};

template <>
struct JniArg<double> {
    static constexpr const char* descriptor = "D";
    static jvalue value(JniStaticCall&, double v) { jvalue j; j.d = v; return j; }
    static std::string json(double v) { return jniJsonNumber(v); }
};

// A null C string is passed as a null Java string.
template <>
struct JniArg<const char*> {
    static constexpr const char* descriptor = "Ljava/lang/String;";
    static jvalue value(JniStaticCall& call, const char* v) { jvalue j; j.l = call.newString(v); return j; }
    static std::string json(const char* v) { return v ? JniCall::jsonString(v) : "null"; }
};

template <>
struct JniArg<char*> : JniArg<const char*> {};

template <>
struct JniArg<std::string> {
    static constexpr const char* descriptor = "Ljava/lang/String;";
    static jvalue value(JniStaticCall& call, const std::string& v) { jvalue j; j.l = call.newString(v); return j; }
    static std::string json(const std::string& v) { return JniCall::jsonString(v); }
};

}  // namespace eng
