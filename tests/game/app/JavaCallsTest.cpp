/*
 * Checks the static Java methods that the native side calls, each from two ends. The test JVM
 * records the call as Java received it, and an observer on the JNI helper records it, with its
 * signature, as the native side made it. Most tests call a member, drain the JVM's record and
 * compare it with `seen`. Two tests first take the app's class loader away, so that the lookup of
 * the methods fails.
 */
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/GoogleAnalytics.h"
#include "app/demoClass.h"
#include "engine/jni/JniCall.h"

namespace {

using nlohmann::json;

const char* const kActivity = "org/ludora/game/AppActivity";
const char* const kAds = "org/ludora/lib/ZOQActivity";
const char* const kAnalytics = "org/ludora/lib/LudoraGoogleAnalytics";

class JavaCalls : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The observer captures this fixture, so it must not outlive it; the base TearDown removes
        // it.
        eng::JniHelper::setCallObserver([this](const eng::JniCall& c) { seen.push_back(c); });
    }
    // The app's classes out of reach: the utility holds the VM but no loader of the app.
    void loseTheAppsClasses() {
        eng::JniHelper::onLoad(jvm().vm());
        ASSERT_FALSE(eng::JniHelper::hasClassLoader());
        // Set once more after onLoad(), so that an empty `seen` means that no call was made, not
        // that nobody was listening.
        eng::JniHelper::setCallObserver([this](const eng::JniCall& c) { seen.push_back(c); });
    }

    std::vector<eng::JniCall> seen;
};

// The popup's flag selects one of two Java methods, while the promotion tap calls the same method
// for true and for false. No member passes an argument on, hence the empty argument list and the
// signature "()V".
TEST_F(JavaCalls, EachMemberCallsItsStaticMethodWithItsSignature) {
    const struct {
        const char* what;
        std::function<void()> call;
        const char* classPath;
        const char* method;
    } cases[] = {
        {"popup on", [] { demoClass::ZOQPromotion_ShowHomeScreenPopup(true); }, kActivity,
         "mainScreenTrue"},
        {"popup off", [] { demoClass::ZOQPromotion_ShowHomeScreenPopup(false); }, kActivity,
         "mainScreenFalse"},
        {"interstitial", [] { demoClass::ShowFullScreenAd(); }, kAds, "showInterstitialAd"},
        {"banner on", [] { demoClass::Show_Banner(); }, kActivity, "adshow"},
        {"banner off", [] { demoClass::Hide_Banner(); }, kActivity, "adhide"},
        {"back key", [] { demoClass::getInstance(); }, kActivity, "getInstance"},
        {"promotion tap", [] { demoClass::MoreAppBTNOnClickListener(true); }, kActivity,
         "MoreAppBTNOnClickListenerF"},
        {"promotion tap, false", [] { demoClass::MoreAppBTNOnClickListener(false); }, kActivity,
         "MoreAppBTNOnClickListenerF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        c.call();
        // Draining also empties the record, so each case counts its own call alone.
        const auto calls = jvm().drainCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].classPath, c.classPath);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].args, json::array());
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].classPath, c.classPath);
        EXPECT_EQ(seen[0].method, c.method);
        EXPECT_EQ(seen[0].signature, "()V");
    }
}

TEST_F(JavaCalls, TheMembersWithoutJavaCounterpartCallNothing) {
    demoClass::ZOQPromotion_HideMoreButton();
    demoClass::ZOQPromotion_ShowMoreButton();
    demoClass::LoadZOQPromotion();
    demoClass::Initialize_AdmobBanner();
    demoClass::My_LanguageCodeIs(13);
    EXPECT_TRUE(jvm().drainCalls().empty());
    EXPECT_TRUE(seen.empty());
}

// JNI allows hardly any calls while a Java exception is pending, so it has to be cleared before
// the member returns. The observer still learns of it through `threw`.
TEST_F(JavaCalls, AJavaMethodThatThrowsLeavesNothingPending) {
    jvm().throwOn("adshow");
    demoClass::Show_Banner();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].threw);
    EXPECT_FALSE(jvm().env()->ExceptionCheck());
    // The bridge goes on working.
    demoClass::Hide_Banner();
    // The call that threw is in the record too, because Java was entered before it failed.
    EXPECT_EQ(javaMethods(), (std::vector<std::string>{"adshow", "adhide"}));
}

TEST_F(JavaCalls, WithoutTheAppsClassesEveryMemberQuietlyDoesNothing) {
    loseTheAppsClasses();
    demoClass::ZOQPromotion_ShowHomeScreenPopup(true);
    demoClass::ShowFullScreenAd();
    demoClass::Show_Banner();
    demoClass::getInstance();
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(jvm().env()->ExceptionCheck());
    EXPECT_TRUE(jvm().drainCalls().empty());
}

TEST_F(JavaCalls, TheScreenNameReachesTheAnalyticsByteForByte) {
    // Quotes, percent signs and non-ASCII bytes would reveal any escaping or formatting on the
    // way. The last name is split before its "e" because a hex escape takes every hex digit that
    // follows, and "\x9Fe" would be read as one number.
    const std::string names[] = {"Main : MainScreen", "Level : \"Phase2_Part1\" 100% %s%n", "",
                                 "Gr\xC3\xBC\xC3\x9F"
                                 "e : Level_screen"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        seen.clear();
        clearLog();
        GoogleAnalytics::sendScreen(name);
        const auto calls = jvm().drainCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].classPath, kAnalytics);
        EXPECT_EQ(calls[0].method, "sendScreen");
        EXPECT_EQ(calls[0].args, json::array({name}));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].signature, "(Ljava/lang/String;)V");
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_EQ(logLines()[0].tag, "GoogleAnalyticsJni");
        // The log text is fixed and the name is not part of it, so the percent signs cannot affect
        // it.
        EXPECT_EQ(logLines()[0].text, "called");
    }
    // The plain function takes a null name as empty.
    Java_org_ludora_lib_LudoraGoogleAnalytics_sendScreenJni(nullptr);
    // No drain is needed before this call, since the loop drained after its last name.
    const auto calls = jvm().drainCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, json::array({""}));
}

TEST_F(JavaCalls, AnalyticsWithoutItsMethodSaysSo) {
    loseTheAppsClasses();
    clearLog();
    GoogleAnalytics::sendScreen("Main : MainScreen");
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(jvm().env()->ExceptionCheck());
    // The first line is written before the method is looked up, so it appears even though the
    // lookup fails; the second line reports the failure.
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_EQ(logLines()[0].text, "called");
    EXPECT_EQ(logLines()[1].tag, "GoogleAnalyticsJni");
    EXPECT_EQ(logLines()[1].text, "Failed to find static method of sendScreen");
}

}  // namespace
