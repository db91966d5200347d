/*
 * Checks what JniHelper answers when it holds no JavaVM: lookups give null, calls give false, 0 or
 * an empty string, and the observer hears nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/jni/JniHelper.h"

using eng::JniHelper;

// Programs without a JVM (most engine and game tests) call Java freely: nothing happens.
TEST(JniHelperWithoutVm, EveryCallQuietlyFindsNothing) {
    // The helper's state is static and shared by the whole program, so it is cleared first; the
    // null checks below depend on that.
    JniHelper::reset();
    int observed = 0;
    JniHelper::setCallObserver([&](const eng::JniCall&) { ++observed; });

    EXPECT_EQ(JniHelper::getJavaVM(), nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    EXPECT_FALSE(JniHelper::hasClassLoader());
    EXPECT_EQ(JniHelper::findClass("org/ludora/game/AppActivity"), nullptr);
    eng::JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "org/ludora/game/AppActivity", "adshow", "()V"));
    EXPECT_EQ(info.env, nullptr);
    EXPECT_FALSE(JniHelper::callStaticVoidMethod("org/ludora/game/AppActivity", "adshow", "()V"));
    // These class names need not exist, since without a VM no lookup can take place.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod("a/B", "b", "(Ljava/lang/String;)Z", "x"));
    EXPECT_EQ(JniHelper::callStaticIntMethod("a/B", "i", "(I)I", 1), 0);
    EXPECT_EQ(JniHelper::callStaticStringMethod("a/B", "s", "()Ljava/lang/String;"), "");
    EXPECT_FALSE(JniHelper::clearException(nullptr));
    EXPECT_EQ(JniHelper::jstringToString(nullptr), "");
    EXPECT_EQ(observed, 0);
    JniHelper::reset();
}
