#pragma once

#include <jni.h>

// The native start hook, called by the library-load hook once the JNI utility holds the VM:
// logs one line under "main", makes a new GameApplication and deletes the one made before,
// if any (the newest stays the engine's application).
void android_app_init(JNIEnv* env);

// The library-load hook the JVM calls when it loads the game library: sets up the JNI
// utility with the VM and the app's class loader, then calls android_app_init. Exported.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
