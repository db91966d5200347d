/*
 * Forwards calls from C++ to static Java methods that take no arguments and return nothing; a
 * forwarding method only chooses the class path and method name for callJava.
 */
#include "app/demoClass.h"

#include "engine/jni/JniHelper.h"

namespace {
constexpr const char* kAppActivity = "org/ludora/game/AppActivity";
constexpr const char* kAdsActivity = "org/ludora/lib/ZOQActivity";
constexpr const char* kNoArgs = "()V";

// The helper finds, calls and clears; a missing method is simply not called.
void callJava(const char* classPath, const char* method) {
    eng::JniHelper::callStaticVoidMethod(classPath, method, kNoArgs);
}
}  // namespace

void demoClass::ZOQPromotion_ShowHomeScreenPopup(bool show) {
    // The call carries no arguments, so the flag travels as the choice between two Java methods.
    callJava(kAppActivity, show ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::ShowFullScreenAd() {
    callJava(kAdsActivity, "showInterstitialAd");
}

void demoClass::Show_Banner() {
    callJava(kAppActivity, "adshow");
}

void demoClass::Hide_Banner() {
    callJava(kAppActivity, "adhide");
}

void demoClass::getInstance() {
    callJava(kAppActivity, "getInstance");
}

void demoClass::MoreAppBTNOnClickListener(bool /*clicked*/) {
    callJava(kAppActivity, "MoreAppBTNOnClickListenerF");
}

void demoClass::ZOQPromotion_HideMoreButton() {}

void demoClass::ZOQPromotion_ShowMoreButton() {}

void demoClass::LoadZOQPromotion() {}

void demoClass::Initialize_AdmobBanner() {}

// Launch calls this with 13, but the empty body means the number goes no further from here.
void demoClass::My_LanguageCodeIs(int /*languageCode*/) {}
