#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/jni/JniHelper.h"
#include "tests/engine/jni/LogCapture.h"
#include "tests/jvm_support/JvmFixture.h"

using eng::JniHelper;

namespace {

const char* const kActivity = "org/ludora/game/AppActivity";
const char* const kProbe = "org/ludora/testing/JavaProbe";
const char* const kOverflow = "JNI local refs";

// Every kind of call, found, missing and throwing, many times over in one native frame.
void callEveryWay(int rounds) {
    const char* const echo = "(Ljava/lang/String;)Ljava/lang/String;";
    for (int i = 0; i < rounds; ++i) {
        JniHelper::callStaticVoidMethod(kProbe, "take", "(Ljava/lang/String;IZ)V", std::string("text"), i, true);
        JniHelper::callStaticStringMethod(kProbe, "echo", echo, "again");
        JniHelper::callStaticBooleanMethod(kProbe, "negate", "(Z)Z", false);
        JniHelper::callStaticVoidMethod(kActivity, "noSuchMethod", "()V");
        JniHelper::callStaticVoidMethod("org/ludora/NoSuchClass", "x", "()V");
        JniHelper::callStaticVoidMethod(kActivity, "adshow", "()V");  // throws
        jclass cls = JniHelper::findClass(kActivity);
        JniHelper::getEnv()->DeleteLocalRef(cls);
    }
}

class JniLocalRefs : public JvmFixture {
protected:
    void SetUp() override {
        JvmFixture::SetUp();
        jvm().throwOn("adshow");
    }
    LogCapture log_;  // keeps the throwing calls' warnings out of the output
};

}  // namespace

TEST_F(JniLocalRefs, TheCheckerReportsLeakedReferences) {
    // Shows that the JVM under test does warn: references kept on purpose overflow the frame.
    // On a thread of its own, since the checker raises a frame's limit once it has warned.
    std::thread worker([] {
        JNIEnv* env = JniHelper::getEnv();
        std::vector<jobject> kept;
        for (int i = 0; i < 40; ++i) kept.push_back(env->NewStringUTF("kept"));
        for (jobject o : kept) env->DeleteLocalRef(o);
    });
    worker.join();
    EXPECT_NE(jvm().messages().find(kOverflow), std::string::npos);
    jvm().clearMessages();
}

TEST_F(JniLocalRefs, CallsReleaseEveryLocalReference) {
    callEveryWay(500);
    EXPECT_EQ(jvm().messages().find(kOverflow), std::string::npos) << jvm().messages();
    jvm().drainCalls();
}

TEST_F(JniLocalRefs, CallsFromAnAttachedThreadReleaseEveryLocalReference) {
    // An attached thread's frame lives until it detaches, so leaks would pile up there too.
    std::thread worker([] { callEveryWay(300); });
    worker.join();
    EXPECT_EQ(jvm().messages().find(kOverflow), std::string::npos) << jvm().messages();
    jvm().drainCalls();
}
