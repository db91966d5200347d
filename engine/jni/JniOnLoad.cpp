#include "engine/jni/JniOnLoad.h"

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"

namespace eng {

jint JniOnLoad::onLibraryLoad(JavaVM* vm, AppInit appInit) {
    const jint version = JniHelper::onLoad(vm);
    if (!appInit) return version;
    if (!vm) {
        // No Java side at all (a desktop run without a JVM): the app starts all the same,
        // and every bridge call then finds no class.
        appInit(nullptr);
    } else if (JNIEnv* env = JniHelper::getEnv()) {
        appInit(env);
    } else {
        logWrite(LogPriority::Error, "JniHelper",
                 "library load: no JNI environment, the app was not started");
    }
    return version;
}

}  // namespace eng
