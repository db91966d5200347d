#pragma once

#include <gtest/gtest.h>

#include "tests/jvm_support/TestJvm.h"

// A test on the shared JVM: the JNI utility installed and the Java side emptied before each
// test; no pending exception, no JVM warning and no call observer left after it.
class JvmFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TestJvm& jvm() { return TestJvm::instance(); }
    JNIEnv* env() { return jvm().env(); }
};
