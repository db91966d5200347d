#pragma once

#include <jni.h>

namespace eng {

// What a native library's own JNI_OnLoad does. The layer defines no JNI_OnLoad: each shared
// library that the JVM loads exports its own, a few lines that hand the VM and the library's
// start hook to onLibraryLoad (a start hook found across libraries could not be the one of
// the library being loaded).
class JniOnLoad {
  public:
    // The library's start hook, given the loading thread's env.
    using AppInit = void (*)(JNIEnv* env);

    // Sets up the JNI utility (JniHelper::onLoad: the VM and the loader of the app's classes,
    // found from the calling context), then calls `appInit` once with the calling thread's
    // env (with a null env when `vm` is null: no Java side); a null `appInit` is skipped.
    // Returns the JNI version for JNI_OnLoad to return.
    // Allowed only where JNI_OnLoad runs (the class loader is taken from the caller).
    static jint onLibraryLoad(JavaVM* vm, AppInit appInit);

    JniOnLoad() = delete;
};

}  // namespace eng
