/*
 * Keeps three pieces of process-wide state, the VM pointer, the app's class loader and the call
 * observer, and builds every Java lookup on them. getEnv turns the VM into an env for the current
 * thread; findClass uses that env and the cached loader; getStaticMethodInfo adds the method ID
 * that JniStaticCall needs, and the finished call comes back through notifyCall. The VM has to be
 * stored before a loader can be cached, because caching needs an env. Neither mutex is held while
 * loadClass or an observer runs.
 */
#include "engine/jni/JniHelper.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/jni/JniString.h"

namespace eng {

namespace {

const char* const kTag = "JniHelper";

std::atomic<JavaVM*> gVm{nullptr};

std::mutex gLoaderMutex;
jobject gLoader = nullptr;  // global reference
jmethodID gLoadClass = nullptr;

std::mutex gObserverMutex;
JniHelper::CallObserver gObserver;

// Threads the helper attached carry their VM under this key; its destructor detaches them
// when they end.
pthread_key_t gAttachedKey;
std::once_flag gAttachedKeyOnce;

// Runs at thread end only where getEnv stored a non-null value under the key, so threads attached
// by anyone else are left attached.
void detachThread(void* vm) { static_cast<JavaVM*>(vm)->DetachCurrentThread(); }

// Clears the loader and its method ID under one lock, so findClass can't pick up one without the
// other.
void dropLoader(JNIEnv* env) {
    std::lock_guard<std::mutex> lock(gLoaderMutex);
    if (gLoader && env) env->DeleteGlobalRef(gLoader);
    gLoader = nullptr;
    gLoadClass = nullptr;
}

}  // namespace

// A missing anchor class costs only a warning: the version is still returned, and findClass then
// falls back to the env's own FindClass.
jint JniHelper::onLoad(JavaVM* vm, const char* anchorClass) {
    setJavaVM(vm);
    dropLoader(getEnv());  // a process has one JVM, so the old global reference is valid here
    if (vm && !cacheClassLoader(anchorClass)) {
        logWrite(LogPriority::Warn, kTag,
                 std::string("no class loader cached: class not found: ") +
                     (anchorClass ? anchorClass : "(null)"));
    }
    return JNI_VERSION_1_6;
}

void JniHelper::setJavaVM(JavaVM* vm) { gVm.store(vm); }

JavaVM* JniHelper::getJavaVM() { return gVm.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // Threads already attached, Java's own included, leave here without touching the key.
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) {
        logWrite(LogPriority::Error, kTag, "GetEnv failed: " + std::to_string(got));
        return nullptr;
    }
    std::call_once(gAttachedKeyOnce, [] { pthread_key_create(&gAttachedKey, detachThread); });
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>(kAttachedThreadName), nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        logWrite(LogPriority::Error, kTag, "AttachCurrentThread failed");
        return nullptr;
    }
    // The destructor is skipped for a null value, so storing the VM is what gets this thread
    // detached when it ends.
    pthread_setspecific(gAttachedKey, vm);
    return env;
}

// Asks the anchor's Class object for its loader through getClassLoader(), then looks up loadClass
// on the loader's own class. Each step clears its exception before the next JNI call.
bool JniHelper::cacheClassLoader(const char* anchorClass) {
    JNIEnv* env = getEnv();
    if (!env || !anchorClass) return false;
    jclass anchor = env->FindClass(anchorClass);
    if (clearException(env) || !anchor) return false;

    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    jclass classClass = env->GetObjectClass(anchor);
    jmethodID getClassLoader =
        env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    if (!clearException(env) && getClassLoader) {
        loader = env->CallObjectMethod(anchor, getClassLoader);
        if (clearException(env) && loader) {
            env->DeleteLocalRef(loader);
            loader = nullptr;
        }
    }
    if (loader) {
        jclass loaderClass = env->GetObjectClass(loader);
        loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        if (clearException(env)) loadClass = nullptr;
        env->DeleteLocalRef(loaderClass);
    }
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(anchor);

    // A class of the boot loader has no loader object; keep whatever we had.
    const bool cached = loader && loadClass;
    if (cached) {
        // dropLoader locks gLoaderMutex itself, so it must finish before the lock below is taken;
        // std::mutex is not recursive.
        dropLoader(env);
        std::lock_guard<std::mutex> lock(gLoaderMutex);
        // The local reference is valid only on this thread and in this native frame; other threads
        // need a global one.
        gLoader = env->NewGlobalRef(loader);
        gLoadClass = loadClass;
    }
    if (loader) env->DeleteLocalRef(loader);
    return cached;
}

bool JniHelper::hasClassLoader() {
    std::lock_guard<std::mutex> lock(gLoaderMutex);
    return gLoader != nullptr;
}

jclass JniHelper::findClass(const char* classPath) {
    if (!classPath || !*classPath) return nullptr;
    JNIEnv* env = getEnv();
    if (!env) return nullptr;

    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        std::lock_guard<std::mutex> lock(gLoaderMutex);
        // A local reference made under the lock keeps the loader alive after unlocking, even if
        // another thread drops the global one meanwhile.
        if (gLoader) loader = env->NewLocalRef(gLoader);
        loadClass = gLoadClass;
    }
    jclass found = nullptr;
    if (!loader) {
        // On a natively attached thread with no Java frames, FindClass searches the system loader,
        // which normally doesn't see the app's classes.
        found = env->FindClass(classPath);
    } else {
        std::string binaryName(classPath);
        // loadClass expects dots where FindClass expects slashes: "org/example/Foo" becomes
        // "org.example.Foo".
        std::replace(binaryName.begin(), binaryName.end(), '/', '.');
        if (jstring name = JniString::newString(env, binaryName)) {
            found = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
            env->DeleteLocalRef(name);
        }
        env->DeleteLocalRef(loader);
    }
    // Covers both branches, since a class that isn't found is reported by an exception either way.
    if (clearException(env) && found) {
        env->DeleteLocalRef(found);
        found = nullptr;
    }
    return found;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* name,
                                    const char* signature) {
    info = JniMethodInfo();
    if (!name || !signature) return false;
    jclass cls = findClass(classPath);
    if (!cls) return false;
    // No null check: a non-null class means getEnv has already succeeded on this thread.
    JNIEnv* env = getEnv();
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    if (clearException(env) || !method) {
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

bool JniHelper::clearException(JNIEnv* env, std::string* description) {
    if (description) description->clear();
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Must come before the toString lookup, as JNI forbids most calls while an exception is
    // pending; `thrown` keeps the object reachable.
    env->ExceptionClear();
    if (description && thrown) {
        jclass cls = env->GetObjectClass(thrown);
        jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (toString) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString() may itself throw. That second exception is cleared too, the description
            // stays empty and the result is still true.
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
            } else if (text) {
                *description = JniString::toString(env, text);
            }
            if (text) env->DeleteLocalRef(text);
        }
        env->DeleteLocalRef(cls);
    }
    if (thrown) env->DeleteLocalRef(thrown);
    return true;
}

std::string JniHelper::jstringToString(jstring text) {
    JNIEnv* env = getEnv();
    if (!env || !text) return {};
    return JniString::toString(env, text);
}

void JniHelper::setCallObserver(CallObserver observer) {
    std::lock_guard<std::mutex> lock(gObserverMutex);
    gObserver = std::move(observer);
}

void JniHelper::notifyCall(const JniCall& call) {
    CallObserver observer;
    {
        std::lock_guard<std::mutex> lock(gObserverMutex);
        // Copied so that the observer runs unlocked and may itself make calls or replace the
        // observer without deadlock.
        observer = gObserver;
    }
    if (observer) observer(call);
}

void JniHelper::reset() {
    // Comes before the VM is forgotten, because deleting the global reference needs an env.
    dropLoader(getEnv());
    setJavaVM(nullptr);
    setCallObserver(nullptr);
}

}  // namespace eng
