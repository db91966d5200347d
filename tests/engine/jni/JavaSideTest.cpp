/*
 * Registers native test doubles with a Java class in a real JVM and checks that calls from the
 * Java side arrive with the right arguments. Setup binds each entry of one table by name and
 * signature, so a mismatch with the Java declarations fails before a test body runs. A test then
 * passes a callback name and a JSON array of arguments to the JVM helper, which calls the double
 * through Java. The double writes what it got into a shared list, and the test takes that list and
 * compares it. List and thread id are guarded by one mutex, because a callback may run on another
 * thread.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/jni/JniString.h"
#include "tests/jvm_support/JvmFixture.h"

namespace {

// The class name in the slash form that JNI uses for lookups.
const char* const kCallbacks = "com/vostremlink/ludora/jni/AndroidJNI";

// Test doubles for the native callbacks: each writes down what it received and on which thread.
std::mutex gMutex;
// Global because JNI callbacks are plain functions with no fixture to reach. It therefore outlives
// a single test and has to be cleared in setup.
std::vector<std::string> gReceived;
std::thread::id gLastThread;

// Text and thread id are stored under one lock, so a reader sees both from the same call.
void received(const std::string& what) {
    std::lock_guard<std::mutex> lock(gMutex);
    gReceived.push_back(what);
    gLastThread = std::this_thread::get_id();
}

// A null reference is written as a word, so null and an empty string stay distinct in the log.
std::string text(JNIEnv* env, jstring s) { return s ? eng::JniString::toString(env, s) : "null"; }

// Turns an array into text such as "[p1.png,null]"; a null array gives "null" and an empty one
// "[]".
std::string strings(JNIEnv* env, jobjectArray a) {
    if (!a) return "null";
    std::string out = "[";
    for (jsize i = 0; i < env->GetArrayLength(a); ++i) {
        auto e = static_cast<jstring>(env->GetObjectArrayElement(a, i));
        out += (i ? "," : "") + text(env, e);
        // Local references would otherwise pile up until the native call returns, one for each
        // element.
        if (e) env->DeleteLocalRef(e);
    }
    return out + "]";
}

std::string ints(JNIEnv* env, jintArray a) {
    if (!a) return "null";
    std::string out = "[";
    const jsize n = env->GetArrayLength(a);
    jint* v = env->GetIntArrayElements(a, nullptr);
    for (jsize i = 0; i < n; ++i) out += (i ? "," : "") + std::to_string(v[i]);
    // JNI_ABORT frees the elements without copying them back, which suits an array that was only
    // read.
    env->ReleaseIntArrayElements(a, v, JNI_ABORT);
    return out + "]";
}

// Returns true for a non-empty string. The null test comes first because GetStringLength must not
// be given a null reference.
jboolean JNICALL stringToBool(JNIEnv* env, jclass, jstring s) {
    received("string " + text(env, s));
    return s && env->GetStringLength(s) > 0;
}
void JNICALL stringToVoid(JNIEnv* env, jclass, jstring s) { received("string " + text(env, s)); }
// The jclass parameter marks these doubles as static natives; an instance method would receive a
// jobject there.
void JNICALL boolToVoid(JNIEnv*, jclass, jboolean b) { received(b ? "bool true" : "bool false"); }
void JNICALL noArgs(JNIEnv*, jclass) { received("none"); }
void JNICALL twoArrays(JNIEnv* env, jclass, jobjectArray a, jobjectArray b) {
    received("arrays " + strings(env, a) + " " + strings(env, b));
}
void JNICALL intArray(JNIEnv* env, jclass, jintArray a) { received("ints " + ints(env, a)); }

// The pointer loses its type here and JNI does not compare it with the signature text, so the two
// must be kept in step by hand.
struct Callback {
    // Must match the Java method letter for letter, unusual capitals included, or registration
    // fails.
    const char* name;
    const char* signature;
    void* fn;
};

// Each native callback with its Java signature, as the library exports them.
const Callback kCallbacksTable[] = {
    {"isSoundFIleExist", "(Ljava/lang/String;)Z", reinterpret_cast<void*>(&stringToBool)},
    {"getMorePath", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&stringToVoid)},
    {"isMoreAppShowFromService", "(Z)V", reinterpret_cast<void*>(&boolToVoid)},
    {"isshowFullAdAtLevelScreenFromService", "(Z)V", reinterpret_cast<void*>(&boolToVoid)},
    {"PauseView", "()V", reinterpret_cast<void*>(&noArgs)},
    {"ResumeView", "()V", reinterpret_cast<void*>(&noArgs)},
    {"FullAdClosedCallback", "(Z)V", reinterpret_cast<void*>(&boolToVoid)},
    {"getMoreAppImgPath", "([Ljava/lang/String;[Ljava/lang/String;)V", reinterpret_cast<void*>(&twoArrays)},
    {"getMoreAppBtnImgPath", "([Ljava/lang/String;[Ljava/lang/String;)V", reinterpret_cast<void*>(&twoArrays)},
    {"getMoreAppExtras", "([I)V", reinterpret_cast<void*>(&intArray)},
    {"ScaleMyView", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&stringToVoid)},
    {"InternetTrueCallback", "()V", reinterpret_cast<void*>(&noArgs)},
    {"InternetFalseCallback", "()V", reinterpret_cast<void*>(&noArgs)},
    {"SignInSuccessfully", "()V", reinterpret_cast<void*>(&noArgs)},
    {"SignOutSuccessfully", "()V", reinterpret_cast<void*>(&noArgs)},
};

// The casts only fit the strings to the pointer type of JNINativeMethod; they are literals and
// must not be written to.
JNINativeMethod native(const Callback& c) {
    return {const_cast<char*>(c.name), const_cast<char*>(c.signature), c.fn};
}

class JavaSide : public JvmFixture {
protected:
    void SetUp() override {
        JvmFixture::SetUp();
        for (const auto& c : kCallbacksTable) {
            // Natives are registered one at a time so that a failure can name the entry at fault.
            // A failed assertion in setup also keeps the test body from running.
            ASSERT_TRUE(jvm().registerNatives(kCallbacks, {native(c)})) << c.name << " " << c.signature;
        }
        std::lock_guard<std::mutex> lock(gMutex);
        gReceived.clear();
    }
    // Hands over the list and leaves it empty, so each check sees the calls made since the
    // previous one. The lock is held until the move is done.
    std::vector<std::string> takeReceived() {
        std::lock_guard<std::mutex> lock(gMutex);
        return std::move(gReceived);
    }
};

}  // namespace

TEST_F(JavaSide, NativesNotDeclaredAsSuchCannotBeRegistered) {
    // The registration in SetUp succeeding proves the declarations; this shows it would fail.
    const Callback wrong[] = {
        {"ScaleMyView", "(I)V", reinterpret_cast<void*>(&stringToVoid)},
        {"scaleMyView", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&stringToVoid)},
        {"taskbarRemoveCallback", "()V", reinterpret_cast<void*>(&noArgs)},
    };
    // The entries fail for different reasons: an int parameter in place of a string, a lower-case
    // first letter, and a method that is not native.
    for (const auto& c : wrong) EXPECT_FALSE(jvm().registerNatives(kCallbacks, {native(c)})) << c.name;
    jvm().clearMessages();  // the JVM mentions failed registrations
}

TEST_F(JavaSide, CallbacksGetTheirArgumentsFromJson) {
    const struct {
        const char* name;
        const char* args;
        const char* received;
        const char* result;
    } cases[] = {
        {"isSoundFIleExist", R"(["sounds/a.mp3"])", "string sounds/a.mp3", "true"},
        {"isSoundFIleExist", R"([""])", "string ", "false"},
        {"getMorePath", R"([null])", "string null", "null"},
        {"ScaleMyView", R"(["24"])", "string 24", "null"},
        {"isMoreAppShowFromService", "[true]", "bool true", "null"},
        {"FullAdClosedCallback", "[false]", "bool false", "null"},
        {"PauseView", "[]", "none", "null"},
        {"getMoreAppImgPath", R"([["p1.png",null,"caf\u00e9"],[]])", "arrays [p1.png,null,café] []", "null"},
        {"getMoreAppBtnImgPath", R"([null,["u"]])", "arrays null [u]", "null"},
        {"getMoreAppExtras", "[[1,-2,2147483647]]", "ints [1,-2,2147483647]", "null"},
        {"getMoreAppExtras", "[null]", "ints null", "null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jvm().callNative(c.name, c.args), c.result) << c.name << c.args;
        // Comparing with a one-element list also proves that the callback ran exactly once.
        EXPECT_EQ(takeReceived(), std::vector<std::string>{c.received}) << c.name << c.args;
    }
}

TEST_F(JavaSide, ArgumentsThatDoNotFitAreRefusedBeforeTheCallback) {
    // Each row breaks one rule: an unknown or non-native name, too many arguments, a string where
    // a boolean or int is due, a number where a string is due, or text that is not JSON.
    // 2147483648 is one more than the largest jint.
    const struct {
        const char* name;
        const char* args;
    } bad[] = {
        {"NoSuchCallback", "[]"},
        {"taskbarRemoveCallback", "[]"},  // not a native
        {"PauseView", "[1]"},
        {"isMoreAppShowFromService", R"(["true"])"},
        {"getMoreAppExtras", "[[2147483648]]"},
        {"getMoreAppExtras", R"([["1"]])"},
        {"getMoreAppImgPath", "[[1],[]]"},
        {"getMorePath", "not json"},
    };
    for (const auto& b : bad) {
        std::string error;
        // A refused call returns an empty string, which differs from the "null" of a void
        // callback, and the reason comes back through error.
        EXPECT_EQ(jvm().callNative(b.name, b.args, &error), "") << b.name << b.args;
        EXPECT_NE(error.find("IllegalArgumentException"), std::string::npos) << b.name << b.args << error;
    }
    // Checked once after the loop: none of the refused calls got as far as a double.
    EXPECT_TRUE(takeReceived().empty());
}

TEST_F(JavaSide, ACallbackCanArriveOnAnotherJavaThread) {
    // The call waits for the other thread, since its result is available here and the record can
    // be read straight afterwards.
    EXPECT_EQ(jvm().callNativeOnJavaThread("isSoundFIleExist", R"(["x.mp3"])"), "true");
    EXPECT_EQ(takeReceived(), std::vector<std::string>{"string x.mp3"});
    // Taken after takeReceived has let go of the same mutex; locking it earlier would block, as
    // std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(gMutex);
    EXPECT_NE(gLastThread, std::this_thread::get_id());
}
