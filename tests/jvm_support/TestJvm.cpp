/*
 * Starts one JVM inside the test process, loads the app's Java classes through a separate class
 * loader and lets tests call in both directions between C++ and Java. The constructor looks up the
 * helper classes and their method ids once, and the other methods work with these cached handles.
 * A load hook travels through a global pointer into Java and back out through a native method, so
 * that it runs with an app class as its caller. Broken test equipment aborts the process, while
 * failures of the code under test come back as return values, error texts or test failures.
 */
#include "tests/jvm_support/TestJvm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/jni/JniHelper.h"
#include "engine/jni/JniString.h"

#ifndef PG_JAVA_CLASSES
#error "PG_JAVA_CLASSES (the folder of the Java side's classes) must be defined by the build"
#endif

namespace {

// The JVM may print from threads of its own while a test reads or clears the text, so gMessages is
// touched only under this lock.
std::mutex gMessagesMutex;
std::string gMessages;

// The JVM's own output (warnings of -Xcheck:jni included) comes through here.
jint JNICALL captureJvmOutput(FILE* stream, const char* format, va_list args) {
    // Formatting uses up a va_list, and args is needed again for the real output below, so the
    // buffer is filled from a copy.
    va_list copy;
    va_copy(copy, args);
    char buf[4096];
    const int n = std::vsnprintf(buf, sizeof buf, format, copy);
    va_end(copy);
    if (n > 0) {
        std::lock_guard<std::mutex> lock(gMessagesMutex);
        // vsnprintf returns the full length even when it had to cut the text: for a message of
        // 5000 characters n is 5000, but buf holds 4095 and a zero, so 4095 are appended.
        gMessages.append(buf, static_cast<size_t>(n) < sizeof buf ? n : sizeof buf - 1);
    }
    return std::vfprintf(stream ? stream : stderr, format, args);
}

// Takes a null env for failures before the JVM exists. With a pending exception, its Java stack
// trace is printed before the process ends.
[[noreturn]] void fail(JNIEnv* env, const char* what) {
    std::fprintf(stderr, "TestJvm: %s\n", what);
    if (env && env->ExceptionCheck()) env->ExceptionDescribe();
    std::abort();
}

// A pending exception counts as failure even when ok is true, because most JNI calls are not
// allowed until it is cleared.
void check(JNIEnv* env, bool ok, const char* what) {
    if (!ok || env->ExceptionCheck()) fail(env, what);
}

JavaVM* gVm = nullptr;
// Set only while runLoadHook is calling into Java; at other times libraryLoaded does nothing.
TestJvm::OnLoadFunction gPendingHook = nullptr;

void JNICALL libraryLoaded(JNIEnv*, jclass) {
    if (gPendingHook) gPendingHook(gVm, nullptr);
}

// Gives JniHelper::onLoad, which takes only the VM, the shape of an OnLoadFunction.
jint helperOnLoad(JavaVM* vm, void*) { return eng::JniHelper::onLoad(vm); }

}  // namespace

TestJvm& TestJvm::instance() {
    static TestJvm* jvm = new TestJvm();  // never destroyed: the JVM outlives every test
    return *jvm;
}

TestJvm::TestJvm() {
    JavaVMOption options[] = {
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        // The system loader sees nothing of the app; the app's loader is made below.
        {const_cast<char*>("-Djava.class.path="), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("-Xmx128m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureJvmOutput)},
    };
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    // An option that the JVM doesn't know makes the creation fail, instead of being dropped
    // silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        fail(nullptr, "JNI_CreateJavaVM failed");
    }
    // libraryLoaded is a plain function without access to the instance, so it finds the VM here.
    gVm = vm_;
    // This thread has no Java caller whose return would free local references. The frame collects
    // those made up to PopLocalFrame and drops them together.
    check(env, env->PushLocalFrame(32) == JNI_OK, "PushLocalFrame");

    // new URLClassLoader over the class folder, parent: the system loader.
    jclass fileClass = env->FindClass("java/io/File");
    check(env, fileClass, "java.io.File");
    jstring classesPath = env->NewStringUTF(PG_JAVA_CLASSES);
    jobject file = env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"), classesPath);
    check(env, file, "new File(classes)");
    jobject uri = env->CallObjectMethod(file, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    check(env, uri, "File.toURI");
    jclass uriClass = env->FindClass("java/net/URI");
    jobject url = env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
    check(env, url, "URI.toURL");
    jobjectArray urls = env->NewObjectArray(1, env->FindClass("java/net/URL"), url);
    check(env, urls, "URL[]");
    jclass uclClass = env->FindClass("java/net/URLClassLoader");
    jmethodID newInstance = env->GetStaticMethodID(uclClass, "newInstance", "([Ljava/net/URL;)Ljava/net/URLClassLoader;");
    jobject loader = env->CallStaticObjectMethod(uclClass, newInstance, urls);
    check(env, loader, "URLClassLoader.newInstance");
    // The local reference ends with the frame, while appClass needs the loader as long as the
    // process runs.
    loader_ = env->NewGlobalRef(loader);
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    loadClass_ = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    check(env, loadClass_, "ClassLoader.loadClass");
    env->PopLocalFrame(nullptr);

    // Can be used only from here on, because appClass needs both loader_ and loadClass_. The
    // global references also keep the classes loaded, and the method ids below stay valid only as
    // long as their classes do.
    auto global = [&](const char* path) {
        jclass local = appClass(path);
        check(env, local, path);
        auto g = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        return g;
    };
    loadHook_ = global("org/ludora/testing/LoadHook");
    recorder_ = global("org/ludora/testing/JavaRecorder");
    callbacks_ = global("com/vostremlink/ludora/jni/AndroidJNI");
    load_ = env->GetStaticMethodID(loadHook_, "load", "()V");
    loadLibrary_ = env->GetStaticMethodID(loadHook_, "loadLibrary", "(Ljava/lang/String;)V");
    drain_ = env->GetStaticMethodID(recorder_, "drain", "()[Ljava/lang/String;");
    reset_ = env->GetStaticMethodID(recorder_, "reset", "()V");
    throwOn_ = env->GetStaticMethodID(recorder_, "throwOn", "(Ljava/lang/String;)V");
    callNative_ = env->GetStaticMethodID(callbacks_, "callNative",
                                         "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    callNativeOnThread_ = env->GetStaticMethodID(
        callbacks_, "callNativeOnNewThread", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    check(env, load_ && loadLibrary_ && drain_ && reset_ && throwOn_ && callNative_ && callNativeOnThread_,
          "methods of the Java side");
    // Binds the Java method to the function by address, so no exported symbol with a JNI name is
    // needed.
    JNINativeMethod hook{const_cast<char*>("libraryLoaded"), const_cast<char*>("()V"),
                         reinterpret_cast<void*>(&libraryLoaded)};
    check(env, env->RegisterNatives(loadHook_, &hook, 1) == JNI_OK, "LoadHook.libraryLoaded");
}

// Until the utility holds this VM, the VM itself is asked. A thread is attached only if the VM
// reports it as detached, and nothing here detaches it afterwards.
JNIEnv* TestJvm::env() const {
    if (eng::JniHelper::getJavaVM() == vm_) return eng::JniHelper::getEnv();
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED) {
        vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    }
    return env;
}

// In a native method FindClass searches the loader of the class that declares it. Going through
// LoadHook therefore lets the hook find app classes, which a direct call from C++ would not. The
// pointer is cleared before the exception check, so it never outlasts the call.
void TestJvm::runLoadHook(OnLoadFunction hook) {
    JNIEnv* e = env();
    gPendingHook = hook;
    e->CallStaticVoidMethod(loadHook_, load_);
    gPendingHook = nullptr;
    if (e->ExceptionCheck()) fail(e, "the load hook threw");
}

void TestJvm::installHelper(bool force) {
    // Holding the VM is not enough to skip the work: the utility must have a class loader as well.
    if (!force && eng::JniHelper::getJavaVM() == vm_ && eng::JniHelper::hasClassLoader()) return;
    runLoadHook(&helperOnLoad);
}

void TestJvm::runLibraryLoadHook(OnLoadFunction onLoad) { runLoadHook(onLoad); }

bool TestJvm::loadLibrary(const std::string& absolutePath, std::string* error) const {
    JNIEnv* e = env();
    jstring path = eng::JniString::newString(e, absolutePath);
    e->CallStaticVoidMethod(loadHook_, loadLibrary_, path);
    // DeleteLocalRef is one of the few JNI calls allowed while an exception is pending, so it can
    // come before the exception is read and cleared.
    e->DeleteLocalRef(path);
    std::string thrown;
    const bool threw = eng::JniHelper::clearException(e, &thrown);
    // Written on success too, so a text from an earlier call doesn't remain.
    if (error) *error = thrown;
    return !threw;
}

// The utility comes first, so that env() goes through it. The messages are cleared last, so output
// from the preparation isn't held against the test.
void TestJvm::prepare() {
    installHelper();
    JNIEnv* e = env();
    e->CallStaticVoidMethod(recorder_, reset_);
    if (e->ExceptionCheck()) fail(e, "JavaRecorder.reset threw");
    clearMessages();
}

void TestJvm::expectClean() {
    JNIEnv* e = env();
    std::string pending;
    // Clearing the exception also keeps it from reaching the next test.
    EXPECT_FALSE(eng::JniHelper::clearException(e, &pending)) << "pending Java exception: " << pending;
    const std::string out = messages();
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << "the JVM warned:\n" << out;
}

jclass TestJvm::appClass(const char* classPath) const {
    JNIEnv* e = env();
    std::string name(classPath);
    // loadClass wants dots where JNI paths have slashes: "org/ludora/testing/LoadHook" becomes
    // "org.ludora.testing.LoadHook".
    for (char& c : name) {
        if (c == '/') c = '.';
    }
    jstring jname = e->NewStringUTF(name.c_str());
    auto cls = static_cast<jclass>(e->CallObjectMethod(loader_, loadClass_, jname));
    e->DeleteLocalRef(jname);
    // loadClass reports a missing class by throwing; here that becomes nullptr with no exception
    // left pending.
    if (eng::JniHelper::clearException(e)) {
        if (cls) e->DeleteLocalRef(cls);
        return nullptr;
    }
    return cls;
}

bool TestJvm::registerNatives(const char* classPath, const std::vector<JNINativeMethod>& methods) const {
    JNIEnv* e = env();
    jclass cls = appClass(classPath);
    if (!cls) return false;
    const jint rc = e->RegisterNatives(cls, methods.data(), static_cast<jint>(methods.size()));
    // A failed registration can show as an error code, as a Java exception such as
    // NoSuchMethodError, or as both, so the result depends on the two together.
    const bool threw = eng::JniHelper::clearException(e);
    e->DeleteLocalRef(cls);
    return rc == JNI_OK && !threw;
}

std::vector<JavaCallRecord> TestJvm::drainCalls() const {
    JNIEnv* e = env();
    auto lines = static_cast<jobjectArray>(e->CallStaticObjectMethod(recorder_, drain_));
    if (e->ExceptionCheck()) fail(e, "JavaRecorder.drain threw");
    std::vector<JavaCallRecord> out;
    const jsize n = lines ? e->GetArrayLength(lines) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto line = static_cast<jstring>(e->GetObjectArrayElement(lines, i));
        const nlohmann::json j = nlohmann::json::parse(eng::JniString::toString(e, line));
        // Released on each round, so that a long recording doesn't pile up local references.
        e->DeleteLocalRef(line);
        // at() throws when a field is missing, so a malformed record stops the test instead of
        // giving empty values.
        out.push_back({j.at("class").get<std::string>(), j.at("method").get<std::string>(), j.at("args")});
    }
    if (lines) e->DeleteLocalRef(lines);
    return out;
}

void TestJvm::throwOn(const std::string& method) const {
    JNIEnv* e = env();
    jstring name = eng::JniString::newString(e, method);
    e->CallStaticVoidMethod(recorder_, throwOn_, name);
    e->DeleteLocalRef(name);
    if (e->ExceptionCheck()) fail(e, "JavaRecorder.throwOn threw");
}

// Common path of callNative and callNativeOnJavaThread, which differ only in the Java method they
// pass. Name and arguments go over as strings and the result comes back as one.
std::string TestJvm::callStaticJson(jmethodID method, const std::string& name,
                                    const std::string& jsonArgs, std::string* error) const {
    JNIEnv* e = env();
    jstring jname = eng::JniString::newString(e, name);
    jstring jargs = eng::JniString::newString(e, jsonArgs);
    auto result = static_cast<jstring>(e->CallStaticObjectMethod(callbacks_, method, jname, jargs));
    std::string thrown;
    const bool threw = eng::JniHelper::clearException(e, &thrown);
    // After a throw the result is not converted, and the caller gets an empty string, which
    // differs from the "null" of a void callback.
    std::string out = threw ? std::string() : eng::JniString::toString(e, result);
    if (result) e->DeleteLocalRef(result);
    e->DeleteLocalRef(jargs);
    e->DeleteLocalRef(jname);
    // A caller that passes error takes over the check and finds it empty on success; without it a
    // throw becomes a test failure here.
    if (error) {
        *error = thrown;
    } else if (threw) {
        ADD_FAILURE() << "calling native " << name << jsonArgs << " threw " << thrown;
    }
    return out;
}

std::string TestJvm::callNative(const std::string& name, const std::string& jsonArgs,
                                std::string* error) const {
    return callStaticJson(callNative_, name, jsonArgs, error);
}

std::string TestJvm::callNativeOnJavaThread(const std::string& name, const std::string& jsonArgs,
                                            std::string* error) const {
    return callStaticJson(callNativeOnThread_, name, jsonArgs, error);
}

// Returns a copy made under the lock, so the caller can search it while the JVM goes on printing.
std::string TestJvm::messages() const {
    std::lock_guard<std::mutex> lock(gMessagesMutex);
    return gMessages;
}

void TestJvm::clearMessages() {
    std::lock_guard<std::mutex> lock(gMessagesMutex);
    gMessages.clear();
}
