/*
 * Passes a screen name from C++ to a static Java method through the JNI helper, logging before the
 * call and again if the helper reports failure.
 */
#include "app/GoogleAnalytics.h"

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"

namespace {
constexpr const char* kTag = "GoogleAnalyticsJni";
}  // namespace

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    Java_org_ludora_lib_LudoraGoogleAnalytics_sendScreenJni(screenName.c_str());
}

void Java_org_ludora_lib_LudoraGoogleAnalytics_sendScreenJni(const char* screenName) {
    eng::logWrite(eng::LogPriority::Debug, kTag, "called");
    // Building a std::string from a null pointer is undefined behaviour, so null is replaced
    // first.
    const std::string name = screenName ? screenName : "";
    // The helper makes and deletes the Java string and the class reference.
    if (!eng::JniHelper::callStaticVoidMethod("org/ludora/lib/LudoraGoogleAnalytics", "sendScreen",
                                              "(Ljava/lang/String;)V", name)) {
        eng::logWrite(eng::LogPriority::Debug, kTag, "Failed to find static method of sendScreen");
    }
}
