#include "engine/jni/JniOnLoad.h"

#include "engine/jni/JniHelper.h"

// Weak, so that programs without the app (the layer's own tests) still link.
extern void android_app_init(JNIEnv* env) __attribute__((weak));

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    const jint version = eng::JniHelper::onLoad(vm);
    if (android_app_init != nullptr) {
        if (JNIEnv* env = eng::JniHelper::getEnv()) android_app_init(env);
    }
    return version;
}
