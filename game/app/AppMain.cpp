#include "app/AppMain.h"

#include <memory>

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/jni/JniOnLoad.h"

namespace {
// The one application; deleted at process exit.
std::unique_ptr<GameApplication> gApplication;
}  // namespace

void android_app_init(JNIEnv* /*env*/) {
    eng::logWrite(eng::LogPriority::Debug, "main", "android_app_init: creating the application");
    // The new object registers itself before the old one goes, so the engine keeps the new.
    gApplication.reset(new GameApplication());
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    return eng::JniOnLoad::onLibraryLoad(vm, &android_app_init);
}
