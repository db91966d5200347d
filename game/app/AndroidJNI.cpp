#include "app/AndroidJNI.h"

#include <cctype>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "app/BridgeState.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/JniString.h"
#include "engine/platform/FileUtils.h"

namespace {

constexpr const char* kTag = "AndroidJNI";
constexpr const char* kBridgeClass = "com/vostremlink/ludora/jni/AndroidJNI";

// Java text is data: it is appended to a literal label, never used as a format.
void debugLine(const std::string& text) {
    eng::logWrite(eng::LogPriority::Debug, kTag, text);
}

// The text of a Java string; "" for null. The string's characters are released here.
std::string stringFrom(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    std::string out = eng::JniString::toString(env, text);
    eng::JniHelper::clearException(env);
    return out;
}

// The elements of a Java String[] in order; a null array is empty, a null element "". Each
// element's local reference is deleted as soon as it is read, so long arrays cannot exhaust
// the local reference table.
std::vector<std::string> stringsFrom(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    if (!env || !array) return out;
    const jsize length = env->GetArrayLength(array);
    if (eng::JniHelper::clearException(env) || length <= 0) return out;
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        if (eng::JniHelper::clearException(env)) {
            if (element) env->DeleteLocalRef(element);
            out.emplace_back();
            continue;
        }
        out.push_back(stringFrom(env, element));
        if (element) env->DeleteLocalRef(element);
    }
    return out;
}

// The values of a Java int[] in order; a null array is empty.
std::vector<int> intsFrom(JNIEnv* env, jintArray array) {
    if (!env || !array) return {};
    const jsize length = env->GetArrayLength(array);
    if (eng::JniHelper::clearException(env) || length <= 0) return {};
    std::vector<jint> values(static_cast<size_t>(length));
    env->GetIntArrayRegion(array, 0, length, values.data());
    if (eng::JniHelper::clearException(env)) return {};
    return std::vector<int>(values.begin(), values.end());
}

// The integer at the start of the text (after blanks, with an optional sign): 0 when there
// is none, clamped to the int range when it is out of it.
int leadingInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) break;  // clamped below either way
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void pauseDirector(bool pause) {
    eng::Director* director = eng::Director::peekInstance();
    if (!director) return;
    if (pause)
        director->pause();
    else
        director->resume();
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL
Java_com_vostremlink_ludora_jni_AndroidJNI_isSoundFIleExist(JNIEnv* env, jobject, jstring path) {
    const std::string file = stringFrom(env, path);
    if (file.empty()) return JNI_FALSE;
    return eng::FileUtils::getInstance()->isFileExist(file) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_getMorePath(JNIEnv* env, jobject,
                                                                              jstring path) {
    std::string value = stringFrom(env, path);
    runOnEngineThread([value = std::move(value)] {
        MoreAppPath = value;
        debugLine("MoreAppBTNImgPath : " + value);
    });
}

JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_isMoreAppShowFromService(
    JNIEnv*, jobject, jboolean value) {
    const bool on = value == JNI_TRUE;
    runOnEngineThread([on] { isMoreAppShowFromService = on; });
}

JNIEXPORT void JNICALL
Java_com_vostremlink_ludora_jni_AndroidJNI_isshowFullAdAtLevelScreenFromService(JNIEnv*, jobject,
                                                                                jboolean value) {
    const bool on = value == JNI_TRUE;
    runOnEngineThread([on] { isshowFullAdAtLevelScreenFromService = on; });
}

JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_PauseView(JNIEnv*, jobject) {
    runOnEngineThread([] { pauseDirector(true); });
}

JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_ResumeView(JNIEnv*, jobject) {
    runOnEngineThread([] { pauseDirector(false); });
}

JNIEXPORT void JNICALL
Java_com_vostremlink_ludora_jni_AndroidJNI_FullAdClosedCallback(JNIEnv*, jobject, jboolean value) {
    const bool closed = value == JNI_TRUE;
    runOnEngineThread([closed] { FullAdClosed = closed; });
}

JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_getMoreAppImgPath(
    JNIEnv* env, jobject, jobjectArray paths, jobjectArray links) {
    std::vector<std::string> pathList = stringsFrom(env, paths);
    std::vector<std::string> linkList = stringsFrom(env, links);
    runOnEngineThread([pathList = std::move(pathList), linkList = std::move(linkList)] {
        debugLine("img Path");
        for (const std::string& p : pathList) debugLine("MoreAppImgPath : " + p);
        MoreAppImgPath = pathList;
        debugLine("img Path 1");
        for (const std::string& l : linkList) debugLine("MoreAppImgPath : " + l);
        MoreAppImgUrl = linkList;
        debugLine("img Path over");
    });
}

JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_getMoreAppBtnImgPath(
    JNIEnv* env, jobject, jobjectArray paths, jobjectArray links) {
    std::vector<std::string> pathList = stringsFrom(env, paths);
    std::vector<std::string> linkList = stringsFrom(env, links);
    runOnEngineThread([pathList = std::move(pathList), linkList = std::move(linkList)] {
        debugLine("img Path");
        for (const std::string& p : pathList) debugLine("MoreAppBTNImgPath : " + p);
        MoreAppBTNImgPath = pathList;
        debugLine("img Path 1");
        for (const std::string& l : linkList) debugLine("MoreAppBTNImgUrl : " + l);
        MoreAppBTNImgUrl = linkList;
        debugLine("img Path 2");
        debugLine("img Path over");
    });
}

JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_getMoreAppExtras(
    JNIEnv* env, jobject, jintArray values) {
    std::vector<int> extras = intsFrom(env, values);
    runOnEngineThread([extras = std::move(extras)] {
        debugLine("img Path");
        MoreAppExtras.clear();
        for (int v : extras) {
            MoreAppExtras.push_back(v);
            debugLine("MoreAppExtras : " + std::to_string(v));
        }
        // An empty or short list leaves the missing rates as they were.
        if (MoreAppExtras.size() >= 1) MoreInterstitialDisplayRate = MoreAppExtras[0];
        if (MoreAppExtras.size() >= 2) MoreInterstitialRefreshRate = MoreAppExtras[1];
        if (MoreAppExtras.size() >= 3) MoreBTNRefreshRate = MoreAppExtras[2];
        debugLine("img Path 2");
        debugLine("img Path over");
    });
}

JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jobject,
                                                                              jstring pixels) {
    const int value = leadingInt(stringFrom(env, pixels));
    // Decided on arrival: from a Java thread the effect runs at the next frame, after the
    // first scene may already have switched in.
    const bool noSceneYet = !eng::Director::hasRunAScene();
    runOnEngineThread([value, noSceneYet] {
        // In float, so that the largest int plus one does not overflow.
        ScalePixels = static_cast<float>(value) + 1.0f;
        IsScaleWithAnimation = true;
        if (noSceneYet) {
            eng::JniHelper::callStaticVoidMethod(kBridgeClass, "taskbarRemoveCallback", "()V");
        }
    });
}

JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_InternetTrueCallback(JNIEnv*,
                                                                                       jobject) {}

JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_InternetFalseCallback(JNIEnv*,
                                                                                        jobject) {}

JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_SignInSuccessfully(JNIEnv*,
                                                                                     jobject) {}

JNIEXPORT void JNICALL Java_com_vostremlink_ludora_jni_AndroidJNI_SignOutSuccessfully(JNIEnv*,
                                                                                      jobject) {}

}  // extern "C"
