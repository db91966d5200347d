/*
 * Calls Java through JniHelper on a running JVM and checks both ends: what C++ gets back, and what
 * jvm().drainCalls() says Java received. Draining empties the record, so a test that counts calls
 * must drain what came before. The tests move from successful calls and text conversion to missing
 * targets, refused signatures, Java exceptions, the call observer and library loading. LogCapture
 * shows which failures are logged: a miss is silent, a signature that doesn't fit is an Error and
 * a Java exception is a Warn.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/jni/JniHelper.h"
#include "engine/jni/JniOnLoad.h"
#include "tests/engine/jni/LogCapture.h"
#include "tests/jvm_support/JvmFixture.h"

using eng::JniHelper;
using nlohmann::json;

namespace {

const char* const kActivity = "org/ludora/game/AppActivity";
const char* const kProbe = "org/ludora/testing/JavaProbe";

class JniHelperCall : public JvmFixture {};

}  // namespace

TEST_F(JniHelperCall, EveryBridgeMethodOfTheJavaSideIsReached) {
    const struct {
        const char* classPath;
        const char* method;
    } methods[] = {
        {kActivity, "mainScreenTrue"},
        {kActivity, "mainScreenFalse"},
        {kActivity, "adshow"},
        {kActivity, "adhide"},
        {kActivity, "getInstance"},
        {kActivity, "MoreAppBTNOnClickListenerF"},
        {"org/ludora/lib/ZOQActivity", "showInterstitialAd"},
        {"com/vostremlink/ludora/jni/AndroidJNI", "taskbarRemoveCallback"},
    };
    for (const auto& m : methods) {
        EXPECT_TRUE(JniHelper::callStaticVoidMethod(m.classPath, m.method, "()V")) << m.method;
        // Draining inside the loop ties the record to this row: a size of 1 means the call arrived
        // exactly once and nothing was carried over.
        const auto calls = jvm().drainCalls();
        // This has to stop the test on failure, because the next lines read calls[0], which
        // doesn't exist in an empty vector.
        ASSERT_EQ(calls.size(), 1u) << m.method;
        EXPECT_EQ(calls[0].classPath, m.classPath);
        EXPECT_EQ(calls[0].method, m.method);
        EXPECT_EQ(calls[0].args, json::array());
    }

    EXPECT_TRUE(JniHelper::callStaticVoidMethod("org/ludora/lib/LudoraGoogleAnalytics", "sendScreen",
                                                "(Ljava/lang/String;)V", std::string("Main : MainScreen")));
    const auto calls = jvm().drainCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "sendScreen");
    EXPECT_EQ(calls[0].args, json::array({"Main : MainScreen"}));
}

TEST_F(JniHelperCall, ArgumentsOfEveryKindArriveIntact) {
    // The literal is split before the e because a hex escape takes every hex digit that follows:
    // "\x9Fe" would be read as the single escape 9FE, not as a byte and a letter.
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kProbe, "take", "(Ljava/lang/String;IZ)V",
                                                "Gr\xC3\xBC\xC3\x9F" "e \"x\"", -7, true));
    // The cast gives the null pointer the type const char*, so it is passed as a string argument.
    // Java must receive null here, not an empty string.
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kProbe, "take", "(Ljava/lang/String;IZ)V",
                                                static_cast<const char*>(nullptr),
                                                std::numeric_limits<int32_t>::max(), false));
    // The argument types follow the signature: 64-bit for J, float for F and double for D. 1.5 and
    // -0.25 are exact in binary, so they can be compared for equality, and the largest int64_t
    // would change if it passed through a double.
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kProbe, "takeWide", "(JFD)V",
                                                std::numeric_limits<int64_t>::max(), 1.5f, -0.25));
    // The three calls are drained together, so the indexes below rely on the record keeping call
    // order.
    const auto calls = jvm().drainCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].args, json::parse(R"(["Grüße \"x\"", -7, true])"));
    EXPECT_EQ(calls[1].args, json::parse(R"([null, 2147483647, false])"));
    EXPECT_EQ(calls[2].args, json::parse(R"([9223372036854775807, 1.5, -0.25])"));
}

TEST_F(JniHelperCall, ResultsComeBack) {
    // False is also what a failed call returns, so this line alone would prove little. The next
    // one must give true, which can only come from Java.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kProbe, "negate", "(Z)Z", true));
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kProbe, "negate", "(Z)Z", false));
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "add", "(II)I", 2, 40), 42);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                                std::string("h\xC3\xA9llo")),
              "h\xC3\xA9llo");
    // A null result reads as empty.
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                                static_cast<const char*>(nullptr)),
              "");
}

// JNI's modified UTF-8 writes NUL as C0 80 and a character outside the BMP as two encoded
// surrogates. The cases where that form differs from standard UTF-8 are the ones that would show a
// helper passing bytes straight through.
TEST_F(JniHelperCall, TextCrossesAsUnicodeNotModifiedUtf8) {
    const struct {
        const char* what;
        // A std::string carries its own length, so "a", NUL, "b" goes over as three characters; a
        // C string would end after the "a".
        std::string sent;
        const char* codePointsInJava;
        std::string echoed;
    } cases[] = {
        {"empty", "", "[]", ""},
        {"accent", "\xC3\xA9", "[233]", "\xC3\xA9"},
        {"outside the BMP", "\xF0\x9F\x98\x80", "[128512]", "\xF0\x9F\x98\x80"},
        {"embedded NUL", std::string("a\0b", 3), "[97,0,98]", std::string("a\0b", 3)},
        {"not UTF-8", "a\xFF", "[97,65533]", "a\xEF\xBF\xBD"},
    };
    const char* const sig = "(Ljava/lang/String;)Ljava/lang/String;";
    // codePoints shows what Java holds, and echo then checks the way back. F0 9F 98 80 must be the
    // one code point 128512, not two surrogates. The invalid byte FF becomes 65533 (U+FFFD) in
    // Java and returns as EF BF BD, so in that row the echo differs from what was sent.
    for (const auto& c : cases) {
        EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "codePoints", sig, c.sent), c.codePointsInJava)
            << c.what;
        EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "echo", sig, c.sent), c.echoed) << c.what;
    }
    // Half a surrogate pair has no UTF-8 form, so it comes back as the replacement character and
    // the text after it survives. The split literal keeps the b out of the hex escape.
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "unpairedSurrogate", "()Ljava/lang/String;"),
              "a\xEF\xBF\xBD" "b");
}

TEST_F(JniHelperCall, MissingClassOrMethodIsQuietAndLeavesNoException) {
    const struct {
        const char* what;
        const char* classPath;
        const char* method;
        const char* sig;
    } misses[] = {
        {"missing class", "org/ludora/game/NoSuchActivity", "adshow", "()V"},
        {"missing method", kActivity, "noSuchMethod", "()V"},
        {"known method, other signature", kActivity, "adshow", "(Ljava/lang/String;)V"},
        {"dotted class path", "org.ludora.game.AppActivity.Nested", "adshow", "()V"},
        {"empty class path", "", "adshow", "()V"},
    };
    LogCapture log;
    for (const auto& m : misses) {
        const std::string sig = m.sig;
        // The row with the String signature is given a matching argument. Without one the call
        // would be refused for its signature, and the failed method lookup would not be what is
        // tested.
        const bool found = sig == "()V" ? JniHelper::callStaticVoidMethod(m.classPath, m.method, sig)
                                        : JniHelper::callStaticVoidMethod(m.classPath, m.method, sig, "x");
        EXPECT_FALSE(found) << m.what;
        // A failed JNI lookup raises a Java exception, and most JNI functions must not be called
        // while one is pending. The helper has to clear it before it returns.
        EXPECT_FALSE(env()->ExceptionCheck()) << m.what;

        eng::JniMethodInfo info;
        // The raw lookup must miss in the same way as the call and leave both ids null.
        EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, m.classPath, m.method, m.sig)) << m.what;
        EXPECT_EQ(info.classID, nullptr);
        EXPECT_EQ(info.methodID, nullptr);
        EXPECT_FALSE(env()->ExceptionCheck()) << m.what;

        // The next call works.
        EXPECT_TRUE(JniHelper::callStaticVoidMethod(kActivity, "adhide", "()V")) << m.what;
        const auto calls = jvm().drainCalls();
        ASSERT_EQ(calls.size(), 1u) << m.what;
        EXPECT_EQ(calls[0].method, "adhide");
    }
    // Covers all the rows at once: neither the misses nor the good calls between them may log
    // anything.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(JniHelperCall, RawLookupGivesAMethodToCall) {
    eng::JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kActivity, "adshow", "()V"));
    EXPECT_EQ(info.env, env());
    // This call bypasses the helper, so the test itself does the exception check and the release
    // that follow. clearException returns false when nothing was pending.
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    EXPECT_FALSE(JniHelper::clearException(info.env));
    // The caller owns the class reference that getStaticMethodInfo hands out. Until it is deleted,
    // it takes up a slot in the native frame.
    info.env->DeleteLocalRef(info.classID);
    const auto calls = jvm().drainCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "adshow");
}

TEST_F(JniHelperCall, ArgumentsThatDoNotFitTheSignatureAreRefused) {
    LogCapture log;
    // The four calls differ from their signatures in different ways: an argument too many, an int
    // where a String is declared, a boolean return read as an int, and a void return read as a
    // string.
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(kActivity, "adshow", "()V", 3));
    EXPECT_FALSE(JniHelper::callStaticVoidMethod("org/ludora/lib/LudoraGoogleAnalytics", "sendScreen",
                                                 "(Ljava/lang/String;)V", 7));
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "add", "(II)Z", 1, 2), 0);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "echo", "(Ljava/lang/String;)V", "x"), "");
    // The check comes before the Java call, so add(1, 2) gives 0 instead of 3 and nothing is
    // recorded. Each refusal logs one line, which makes four.
    EXPECT_TRUE(jvm().drainCalls().empty());
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_TRUE(log.contains(eng::LogPriority::Error, "sendScreen: signature (Ljava/lang/String;)V"));
}

TEST_F(JniHelperCall, AJavaMethodThatThrowsDoesNotBreakLaterCalls) {
    jvm().throwOn("adshow");
    jvm().throwOn("add");
    jvm().throwOn("echo");
    LogCapture log;

    // Found and called, even though it threw.
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(kActivity, "adshow", "()V"));
    // The helper has already cleared the exception, so the calls that follow are legal JNI.
    EXPECT_FALSE(env()->ExceptionCheck());
    // The value after a throw is the type's empty one: 0 here, where add would have returned 3,
    // and an empty string for echo.
    EXPECT_EQ(JniHelper::callStaticIntMethod(kProbe, "add", "(II)I", 1, 2), 0);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", "x"),
              "");
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_TRUE(log.contains(eng::LogPriority::Warn,
                             "org/ludora/game/AppActivity.adshow threw java.lang.IllegalStateException"));

    EXPECT_TRUE(JniHelper::callStaticVoidMethod(kActivity, "mainScreenTrue", "()V"));
    std::vector<std::string> reached;
    for (const auto& c : jvm().drainCalls()) reached.push_back(c.method);
    // Java records a call even when it throws, so the three throwing methods appear here in call
    // order, followed by the normal one.
    EXPECT_EQ(reached, (std::vector<std::string>{"adshow", "add", "echo", "mainScreenTrue"}));
}

TEST_F(JniHelperCall, TheObserverSeesFoundCallsOnly) {
    LogCapture log;
    std::vector<eng::JniCall> seen;
    JniHelper::setCallObserver([&](const eng::JniCall& c) { seen.push_back(c); });
    jvm().throwOn("echo");

    JniHelper::callStaticVoidMethod(kActivity, "adshow", "()V");
    JniHelper::callStaticVoidMethod(kActivity, "noSuchMethod", "()V");
    JniHelper::callStaticVoidMethod("org/ludora/NoSuchClass", "adshow", "()V");
    JniHelper::callStaticVoidMethod(kActivity, "adshow", "()V", 1);  // refused: signature
    JniHelper::callStaticVoidMethod("org/ludora/lib/LudoraGoogleAnalytics", "sendScreen",
                                    "(Ljava/lang/String;)V", "Level : \"One\"\n");
    JniHelper::callStaticVoidMethod(kProbe, "take", "(Ljava/lang/String;IZ)V",
                                    static_cast<const char*>(nullptr), 5, false);
    JniHelper::callStaticStringMethod(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", "boom");

    // Seven calls were made. The missing method, the missing class and the refused signature are
    // not reported, which leaves four; the throwing echo counts as found.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].classPath, kActivity);
    EXPECT_EQ(seen[0].method, "adshow");
    EXPECT_EQ(seen[0].signature, "()V");
    EXPECT_EQ(seen[0].argsJson(), "[]");
    EXPECT_FALSE(seen[0].threw);
    EXPECT_EQ(seen[1].method, "sendScreen");
    EXPECT_EQ(seen[1].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(seen[1].argsJson(), R"(["Level : \"One\"\n"])");
    EXPECT_EQ(seen[2].argsJson(), "[null,5,false]");
    EXPECT_EQ(seen[3].method, "echo");
    // The copy was taken inside the observer and already holds the outcome, so the observer runs
    // after the Java method has finished.
    EXPECT_TRUE(seen[3].threw);
    EXPECT_NE(seen[3].exception.find("IllegalStateException"), std::string::npos);

    // What the observer rendered is what Java received.
    const auto calls = jvm().drainCalls();
    ASSERT_EQ(calls.size(), 4u);
    for (size_t i = 0; i < calls.size(); ++i) {
        // Both sides are compared as parsed JSON, so spacing and the choice of escapes don't
        // matter, only the values.
        EXPECT_EQ(json::parse(seen[i].argsJson()), calls[i].args) << seen[i].method;
    }
}

TEST_F(JniHelperCall, TheLibraryLoadPathSetsUpTheHelperThenStartsTheApp) {
    // What a library's JNI_OnLoad does: the helper is ready before the start hook runs.
    static int inits;
    // The hooks are plain function pointers and can't capture anything, so they report through
    // static locals, which a local class may use.
    static bool readyAtInit;
    static bool envOfThisThread;
    struct Library {
        static void appInit(JNIEnv* env) {
            ++inits;
            // Readiness is recorded inside the hook because only there does the order show.
            // Checked after loading, it would be true even if the helper had been set up last.
            readyAtInit = JniHelper::hasClassLoader() && JniHelper::getJavaVM() != nullptr;
            envOfThisThread = env == JniHelper::getEnv();
        }
        static jint onLoad(JavaVM* vm, void*) { return eng::JniOnLoad::onLibraryLoad(vm, &appInit); }
        static jint onLoadWithoutApp(JavaVM* vm, void*) { return eng::JniOnLoad::onLibraryLoad(vm, nullptr); }
    };
    // Static locals keep their values when the test is repeated in one process, so they are set
    // again here.
    inits = 0;
    readyAtInit = envOfThisThread = false;

    // Clears what the fixture had set up, so that the VM and loader found below must come from the
    // load hook.
    JniHelper::reset();
    jvm().runLibraryLoadHook(&Library::onLoad);
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(readyAtInit);
    EXPECT_TRUE(envOfThisThread);
    EXPECT_EQ(JniHelper::getJavaVM(), jvm().vm());
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(kActivity, "adshow", "()V"));
    EXPECT_EQ(jvm().drainCalls().size(), 1u);

    // A library without a start hook only sets up the helper.
    JniHelper::reset();
    jvm().runLibraryLoadHook(&Library::onLoadWithoutApp);
    // Still 1 from the first library: the second one passed no start hook, so appInit did not run
    // again.
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(JniHelper::hasClassLoader());
}

TEST_F(JniHelperCall, LoadingOutsideTheAppsLoaderCachesNoLoader) {
    LogCapture log;
    // Plain native code on the main thread: FindClass sees the system loader only.
    EXPECT_GE(JniHelper::onLoad(jvm().vm()), JNI_VERSION_1_6);
    EXPECT_FALSE(JniHelper::hasClassLoader());
    EXPECT_TRUE(log.contains(eng::LogPriority::Warn, "no class loader cached"));
    // The other tests find this same class. Without a cached loader the lookup has only the system
    // loader, which doesn't know the app, and the miss must still leave no exception behind.
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(kActivity, "adshow", "()V"));
    EXPECT_FALSE(env()->ExceptionCheck());
    // The JDK's own classes are still found.
    EXPECT_EQ(JniHelper::callStaticStringMethod("java/lang/String", "valueOf", "(I)Ljava/lang/String;", 12),
              "12");
}
