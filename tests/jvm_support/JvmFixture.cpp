/*
 * Runs each test between TestJvm's prepare and expectClean.
 */
#include "tests/jvm_support/JvmFixture.h"

#include "engine/jni/JniHelper.h"

void JvmFixture::SetUp() { jvm().prepare(); }

void JvmFixture::TearDown() {
    jvm().expectClean();
    eng::JniHelper::setCallObserver(nullptr);
}
