/*
 * Starts or joins a JVM inside the process and calls Java through it. JavaSide::get runs start
 * once and keeps its outcome; start opens the JVM library, gets a VM, makes a class loader for the
 * given folder and looks up the classes and method IDs that loadLibrary and callNative use later.
 * These fetch the calling thread's JNIEnv through env() and turn Java exceptions into error text.
 * The JVM's output gathers in gMessages until takeMessages empties it.
 */
#include "host/JavaSide.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/jni/JniHelper.h"
#include "engine/jni/JniString.h"

#ifndef PG_JVM_LIBRARY
// A build may define its own path; this bare name leaves the search to the dynamic loader.
#define PG_JVM_LIBRARY "libjvm.so"
#endif

namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVMs = jint (*)(JavaVM**, jsize, jsize*);
using OnLoad = jint (*)(JavaVM*, void*);

// Guards gMessages, since the JVM can print from threads of its own.
std::mutex gMessagesMutex;
std::string gMessages;

// The JVM's own output: passed on to stderr and kept for takeMessages().
jint JNICALL jvmOutput(FILE* stream, const char* format, va_list args) {
    // A va_list can be walked only once: the copy fills the buffer and the original serves
    // vfprintf below.
    va_list copy;
    va_copy(copy, args);
    char buf[4096];
    const int n = std::vsnprintf(buf, sizeof buf, format, copy);
    va_end(copy);
    if (n > 0) {
        std::lock_guard<std::mutex> lock(gMessagesMutex);
        // vsnprintf returns the length the full text needs, not what it stored. A message of 5000
        // characters keeps its first 4095 here, while the stream still gets all of it.
        gMessages.append(buf, size_t(n) < sizeof buf ? size_t(n) : sizeof buf - 1);
    }
    return std::vfprintf(stream ? stream : stderr, format, args);
}

// The load hook to run inside LoadHook.libraryLoaded, and the VM to give it.
OnLoad gPendingOnLoad = nullptr;
// Read only while gPendingOnLoad is set, so it need not be cleared with it.
JavaVM* gPendingVm = nullptr;

// Bound to LoadHook by RegisterNatives in start. JNI's FindClass uses the loader of the native
// method that is running, so a JNI_OnLoad called from here finds the app's classes, which it could
// not do when called straight from the host. With no hook pending it does nothing.
void JNICALL libraryLoaded(JNIEnv*, jclass) {
    if (gPendingOnLoad) gPendingOnLoad(gPendingVm, nullptr);
}

// The fixed text stands in when there is no message, so that an error is not left blank.
std::string describe(JNIEnv* env) {
    std::string text;
    eng::JniHelper::clearException(env, &text);
    return text.empty() ? "a Java exception" : text;
}

}  // namespace

// The first call settles the result for the process: later calls get the same object or the same
// reason, and their classFolder and checkJni are ignored. whyNot is written only when null is
// returned.
JavaSide* JavaSide::get(const std::string& classFolder, bool checkJni, std::string& whyNot) {
    static JavaSide* side = nullptr;
    static bool tried = false;
    static std::string reason;
    if (!tried) {
        tried = true;
        auto* candidate = new JavaSide();
        if (candidate->start(classFolder, checkJni, reason)) {
            side = candidate;
        } else {
            delete candidate;  // a JVM that started keeps running; only our handle goes
        }
    }
    if (!side) whyNot = reason;
    return side;
}

// The steps depend on each other: the VM comes first, then loader_, which appClass needs, then the
// classes, then their method IDs. A failure may leave fields partly set, so the object is usable
// only after true.
bool JavaSide::start(const std::string& classFolder, bool checkJni, std::string& whyNot) {
    std::error_code ec;
    // The error_code form reports a missing or unreadable folder as false instead of throwing.
    if (!std::filesystem::is_directory(classFolder, ec)) {
        whyNot = "the Java side's classes are not built (" + classFolder + ")";
        return false;
    }
    // The handle is not closed, even on later failures, because a started JVM runs until the
    // process ends.
    void* jvm = dlopen(PG_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    if (!jvm) jvm = dlopen("libjvm.so", RTLD_NOW | RTLD_GLOBAL);
    if (!jvm) {
        whyNot = "no JVM library (" PG_JVM_LIBRARY ")";
        return false;
    }
    auto create = reinterpret_cast<CreateJavaVM>(dlsym(jvm, "JNI_CreateJavaVM"));
    auto created = reinterpret_cast<GetCreatedJavaVMs>(dlsym(jvm, "JNI_GetCreatedJavaVMs"));
    if (!create || !created) {
        whyNot = "the JVM library lacks JNI_CreateJavaVM";
        return false;
    }

    JNIEnv* env = nullptr;
    jsize count = 0;
    // In this branch the options below, checkJni and jvmOutput do not apply, as they are read only
    // when a JVM is created.
    if (created(&vm_, 1, &count) == JNI_OK && count == 1) {
        // A JVM already runs in this process: use it.
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            whyNot = "cannot attach to the running JVM";
            return false;
        }
    } else {
        std::vector<JavaVMOption> options = {
            // The system loader sees nothing of the app; the app's loader is made below.
            {const_cast<char*>("-Djava.class.path="), nullptr},
            // The JVM leaves the process's signals alone.
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&jvmOutput)},
        };
        // Must come before args.options is taken, since push_back may move the vector's storage.
        if (checkJni) options.push_back({const_cast<char*>("-Xcheck:jni"), nullptr});
        JavaVMInitArgs args;
        args.version = JNI_VERSION_1_8;
        args.nOptions = jint(options.size());
        args.options = options.data();
        // An option the JVM does not know makes the start fail instead of being skipped.
        args.ignoreUnrecognized = JNI_FALSE;
        if (create(&vm_, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            whyNot = "the JVM did not start";
            return false;
        }
    }

    // new URLClassLoader(new URL[] { new File(classFolder).toURI().toURL() }), each call
    // checked before the next, as the JVM's checked mode wants.
    env->PushLocalFrame(32);
    jobject loader = nullptr;
    // Once a step yields null or throws, each later step is skipped and yields null too, so the
    // single test after the chain covers them all.
    auto fine = [env](const void* made) { return made && !env->ExceptionCheck(); };
    jclass fileClass = env->FindClass("java/io/File");
    jclass uriClass = fine(fileClass) ? env->FindClass("java/net/URI") : nullptr;
    jclass urlClass = fine(uriClass) ? env->FindClass("java/net/URL") : nullptr;
    jclass uclClass = fine(urlClass) ? env->FindClass("java/net/URLClassLoader") : nullptr;
    if (fine(uclClass)) {
        jmethodID newFile = env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V");
        jmethodID toUri = env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;");
        jmethodID toUrl = env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;");
        jmethodID newLoader = env->GetStaticMethodID(uclClass, "newInstance",
                                                     "([Ljava/net/URL;)Ljava/net/URLClassLoader;");
        jstring folder = fine(newLoader) ? eng::JniString::newString(env, classFolder) : nullptr;
        jobject file = fine(folder) ? env->NewObject(fileClass, newFile, folder) : nullptr;
        // For an existing folder, File.toURI ends the address with a slash: /tmp/classes gives
        // file:/tmp/classes/. URLClassLoader needs that slash, as it takes a URL without one for a
        // JAR file.
        jobject uri = fine(file) ? env->CallObjectMethod(file, toUri) : nullptr;
        jobject url = fine(uri) ? env->CallObjectMethod(uri, toUrl) : nullptr;
        jobjectArray urls = fine(url) ? env->NewObjectArray(1, urlClass, url) : nullptr;
        loader = fine(urls) ? env->CallStaticObjectMethod(uclClass, newLoader, urls) : nullptr;
    }
    if (env->ExceptionCheck() || !loader) {
        whyNot = "cannot make the app's class loader: " + describe(env);
        env->PopLocalFrame(nullptr);
        return false;
    }
    // The local reference ends with the frame, so the global one must be made before the pop.
    loader_ = env->NewGlobalRef(loader);
    env->PopLocalFrame(nullptr);

    // Classes kept across calls need global references; these also keep the classes loaded, and
    // with them the method IDs taken below.
    auto global = [&](const char* path) -> jclass {
        jclass local = appClass(env, path);
        if (!local) return nullptr;
        auto g = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        return g;
    };
    loadHook_ = global("org/ludora/testing/LoadHook");
    callbacks_ = global("com/vostremlink/ludora/jni/AndroidJNI");
    if (!loadHook_ || !callbacks_) {
        whyNot = "the Java side's classes are incomplete in " + classFolder;
        return false;
    }
    loadLibrary_ = env->GetStaticMethodID(loadHook_, "loadLibrary", "(Ljava/lang/String;)V");
    load_ = env->GetStaticMethodID(loadHook_, "load", "()V");
    callNative_ = env->GetStaticMethodID(callbacks_, "callNative",
                                         "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    // Binds the function by address, so the JVM does not have to look for an exported symbol in a
    // library of the app's loader.
    JNINativeMethod hook{const_cast<char*>("libraryLoaded"), const_cast<char*>("()V"),
                         reinterpret_cast<void*>(&libraryLoaded)};
    // RegisterNatives runs only if the tests before it pass, so it is not called with an exception
    // pending.
    if (env->ExceptionCheck() || !loadLibrary_ || !load_ || !callNative_ ||
        env->RegisterNatives(loadHook_, &hook, 1) != JNI_OK) {
        whyNot = "the Java side's classes are not the expected ones: " + describe(env);
        return false;
    }
    return true;
}

// A JNIEnv belongs to one thread, so it is fetched for each use and not stored. A thread unknown
// to the JVM is attached here and stays attached.
JNIEnv* JavaSide::env() const {
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED)
        vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    return env;
}

// FindClass would not search the app's loader from here, so the loader is asked directly.
// loadClass wants dots: java/io/File becomes java.io.File. A class that is not found throws, which
// is cleared and returned as null.
jclass JavaSide::appClass(JNIEnv* env, const char* classPath) const {
    std::string name(classPath);
    for (char& c : name) {
        if (c == '/') c = '.';
    }
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderClass);
    jstring jname = env->NewStringUTF(name.c_str());
    auto cls = static_cast<jclass>(env->CallObjectMethod(loader_, loadClass, jname));
    env->DeleteLocalRef(jname);
    if (eng::JniHelper::clearException(env)) {
        if (cls) env->DeleteLocalRef(cls);
        return nullptr;
    }
    return cls;
}

bool JavaSide::loadLibrary(const std::string& absolutePath, std::string& error) {
    JNIEnv* e = env();
    // Paths are compared as text and entered only after a successful load, so a failed one goes
    // through Java again next time.
    if (!loaded_.count(absolutePath)) {
        jstring path = eng::JniString::newString(e, absolutePath);
        e->CallStaticVoidMethod(loadHook_, loadLibrary_, path);
        e->DeleteLocalRef(path);
        if (e->ExceptionCheck()) {
            error = describe(e);
            return false;
        }
        loaded_.insert(absolutePath);
        return true;
    }
    // RTLD_NOLOAD gives a handle only if the library is already in the process; it does not load
    // it. The handle adds a reference, which dlclose gives back while the JVM's own keeps the
    // library in place.
    void* handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    auto onLoad = handle ? reinterpret_cast<OnLoad>(dlsym(handle, "JNI_OnLoad")) : nullptr;
    if (!onLoad) {
        error = "the loaded library has no JNI_OnLoad";
        if (handle) dlclose(handle);
        return false;
    }
    gPendingOnLoad = onLoad;
    gPendingVm = vm_;
    e->CallStaticVoidMethod(loadHook_, load_);
    // Cleared before the exception check, so that it is reset on both ways out and no later
    // libraryLoaded call runs an old hook.
    gPendingOnLoad = nullptr;
    dlclose(handle);
    if (e->ExceptionCheck()) {
        error = describe(e);
        return false;
    }
    return true;
}

bool JavaSide::callNative(const std::string& name, const std::string& jsonArgs, std::string& result,
                          std::string& error) {
    JNIEnv* e = env();
    jstring jname = eng::JniString::newString(e, name);
    jstring jargs = eng::JniString::newString(e, jsonArgs);
    auto out = static_cast<jstring>(e->CallStaticObjectMethod(callbacks_, callNative_, jname, jargs));
    // On a thread attached from native code, local references last until it detaches, so each is
    // deleted by hand. DeleteLocalRef is one of the JNI calls allowed while an exception is
    // pending.
    e->DeleteLocalRef(jname);
    e->DeleteLocalRef(jargs);
    if (e->ExceptionCheck()) {
        if (out) e->DeleteLocalRef(out);
        error = describe(e);
        return false;
    }
    // A null string from Java becomes the JSON text null.
    result = out ? eng::JniString::toString(e, out) : std::string("null");
    if (out) e->DeleteLocalRef(out);
    return true;
}

std::string JavaSide::takeMessages() {
    std::lock_guard<std::mutex> lock(gMessagesMutex);
    std::string out;
    // The swap empties the store under the lock, so each message is handed out once.
    out.swap(gMessages);
    return out;
}
