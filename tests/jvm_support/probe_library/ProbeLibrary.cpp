// A small shared library that JNI tests load into the JVM the way the app loads the game:
// its JNI_OnLoad goes through the layer's library-load path, as the game's does, and it
// reports what its own copy of the JNI utility saw.
#include <jni.h>

#include <string>
#include <thread>

#include "engine/jni/JniHelper.h"
#include "engine/jni/JniOnLoad.h"
#include "engine/jni/JniString.h"

namespace {
int gAppInits = 0;

void probeAppInit(JNIEnv* env) {
    if (env) ++gAppInits;
}
}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    return eng::JniOnLoad::onLibraryLoad(vm, &probeAppInit);
}

extern "C" JNIEXPORT jstring JNICALL Java_org_ludora_testing_LoadHook_probeLibrary(JNIEnv* env, jclass) {
    bool foundFromThread = false;
    std::thread worker([&] {
        foundFromThread = eng::JniHelper::callStaticIntMethod("org/ludora/testing/JavaProbe", "add",
                                                              "(II)I", 20, 22) == 42;
    });
    worker.join();
    const std::string report = "app inits " + std::to_string(gAppInits) + ", class loader " +
                               (eng::JniHelper::hasClassLoader() ? "cached" : "missing") +
                               ", app class from another thread " +
                               (foundFromThread ? "found" : "not found");
    return eng::JniString::newString(env, report);
}
