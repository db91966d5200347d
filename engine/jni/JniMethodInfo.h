#pragma once

#include <jni.h>

namespace eng {

// A static method found by JniHelper::getStaticMethodInfo. `classID` is a local reference
// that the caller deletes once the call is made; the env belongs to the calling thread only.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

}  // namespace eng
