#pragma once

#include <jni.h>

// The app's native start hook, defined by the app: called once from the library-load hook,
// after the JNI utility holds the VM and the app's class loader.
void android_app_init(JNIEnv* env);

// The library-load hook the JVM calls when the app's library is loaded: sets up the JNI
// utility (JniHelper::onLoad), then calls android_app_init when the app defines it.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
