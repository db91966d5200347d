#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/jni/JniHelper.h"
#include "tests/jvm_support/JvmFixture.h"

using eng::JniHelper;

namespace {

const char* const kActivity = "org/ludora/game/AppActivity";
const char* const kProbe = "org/ludora/testing/JavaProbe";

int attachedThreads() {
    return JniHelper::callStaticIntMethod(kProbe, "countThreadsNamed", "(Ljava/lang/String;)I",
                                          JniHelper::kAttachedThreadName);
}

class JniHelperThread : public JvmFixture {};

}  // namespace

TEST_F(JniHelperThread, ASecondNativeThreadFindsTheAppsClasses) {
    bool found = false;
    bool plainFindClassFound = true;
    bool pendingAfter = true;
    std::thread worker([&] {
        JNIEnv* env = JniHelper::getEnv();
        ASSERT_NE(env, nullptr);
        // Without the cached loader this thread sees the system loader only, which doesn't
        // know the app: the helper must go through the app's loader.
        jclass plain = env->FindClass(kActivity);
        plainFindClassFound = plain != nullptr;
        if (plain) env->DeleteLocalRef(plain);
        JniHelper::clearException(env);

        found = JniHelper::callStaticVoidMethod(kActivity, "adshow", "()V");
        pendingAfter = env->ExceptionCheck();
    });
    worker.join();

    EXPECT_FALSE(plainFindClassFound);
    EXPECT_TRUE(found);
    EXPECT_FALSE(pendingAfter);
    const auto calls = jvm().drainCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "adshow");
}

TEST_F(JniHelperThread, AThreadAttachedByTheHelperIsDetachedWhenItEnds) {
    ASSERT_EQ(attachedThreads(), 0);
    int whileRunning = -1;
    JNIEnv* first = nullptr;
    JNIEnv* second = nullptr;
    std::thread worker([&] {
        first = JniHelper::getEnv();
        second = JniHelper::getEnv();  // the same attachment, not a second one
        whileRunning = attachedThreads();
    });
    worker.join();

    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(whileRunning, 1);
    EXPECT_EQ(attachedThreads(), 0);
}

TEST_F(JniHelperThread, TheMainThreadIsNotAttachedAgain) {
    // The thread that made the JVM is attached already; the helper uses that attachment.
    EXPECT_EQ(JniHelper::getEnv(), env());
    EXPECT_EQ(attachedThreads(), 0);
}

TEST_F(JniHelperThread, ALibraryLoadedAsTheAppDoesGetsTheAppsLoader) {
    std::string error;
    ASSERT_TRUE(jvm().loadLibrary(PG_TEST_PROBE_LIBRARY, &error)) << error;
    // The library answers through its exported native, with its own copy of the layer: its
    // load hook ran once, cached the app's loader, and a thread of its own found an app class.
    EXPECT_EQ(JniHelper::callStaticStringMethod("org/ludora/testing/LoadHook", "probeLibrary",
                                                "()Ljava/lang/String;"),
              "app inits 1, class loader cached, app class from another thread found");
    const auto calls = jvm().drainCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "add");
}
