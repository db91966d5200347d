#pragma once

#include <jni.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// One call that the Java side received, as its recorder wrote it down.
struct JavaCallRecord {
    std::string classPath;  // "org/ludora/game/AppActivity"
    std::string method;
    nlohmann::json args;    // always an array
};

// The test program's one JVM: made on first use with -Xcheck:jni and never destroyed (a JVM
// can't be made twice in a process). The app's Java classes are not on the system class
// path; they live in a class loader of their own, as on a device, so that only lookups
// through the app's loader find them. Everything the JVM prints is captured.
class TestJvm {
public:
    static TestJvm& instance();

    JavaVM* vm() const { return vm_; }
    // The calling thread's env (attached through the JNI utility when it holds this VM).
    JNIEnv* env() const;

    // Runs the library-load path of the JNI utility (JniHelper::onLoad) from inside a native
    // method of a class of the app's loader, as JNI_OnLoad runs on a device. Skipped when the
    // utility already holds this VM, unless `force`.
    void installHelper(bool force = false);
    // A library's JNI_OnLoad linked into this program (or any function of its shape), run
    // the same way: inside a native method of a class of the app's loader.
    using OnLoadFunction = jint (*)(JavaVM* vm, void* reserved);
    void runLibraryLoadHook(OnLoadFunction onLoad);
    // Loads a shared library the way the app does (System.load from a class of the app's
    // loader): the JVM runs its JNI_OnLoad and binds the app's natives to its exports. A
    // library loads once per process; later calls do nothing. False with `error` on failure.
    bool loadLibrary(const std::string& absolutePath, std::string* error = nullptr) const;
    // Per test: the utility installed, the recorder emptied and its throw switches off, the
    // captured JVM output cleared.
    void prepare();
    // Adds a test failure for a pending exception or any warning the JVM printed.
    void expectClean();

    // A class of the app's loader: a local reference the caller deletes, nullptr if missing.
    jclass appClass(const char* classPath) const;
    // RegisterNatives on a class of the app's loader; false (exception cleared) on failure,
    // e.g. a name or signature that the class doesn't declare.
    bool registerNatives(const char* classPath, const std::vector<JNINativeMethod>& methods) const;

    // The calls recorded since the last drain, oldest first.
    std::vector<JavaCallRecord> drainCalls() const;
    // Makes every later Java method of that name throw (until the next prepare()).
    void throwOn(const std::string& method) const;

    // Calls a native callback the way Java does (AndroidJNI.callNative), with the arguments as
    // a JSON array; returns the result as JSON ("null" for void). A Java exception gives ""
    // and its text in `error`, or a test failure when `error` is null.
    std::string callNative(const std::string& name, const std::string& jsonArgs,
                           std::string* error = nullptr) const;
    // The same from a new Java thread, waited for.
    std::string callNativeOnJavaThread(const std::string& name, const std::string& jsonArgs,
                                       std::string* error = nullptr) const;

    // What the JVM printed since the last clear (with -Xcheck:jni: its JNI warnings).
    std::string messages() const;
    void clearMessages();

private:
    TestJvm();
    void runLoadHook(OnLoadFunction hook);
    std::string callStaticJson(jmethodID method, const std::string& name,
                               const std::string& jsonArgs, std::string* error) const;

    JavaVM* vm_ = nullptr;
    jobject loader_ = nullptr;  // global references from here on
    jclass loadHook_ = nullptr;
    jclass recorder_ = nullptr;
    jclass callbacks_ = nullptr;
    jmethodID loadClass_ = nullptr;
    jmethodID load_ = nullptr;
    jmethodID loadLibrary_ = nullptr;
    jmethodID drain_ = nullptr;
    jmethodID reset_ = nullptr;
    jmethodID throwOn_ = nullptr;
    jmethodID callNative_ = nullptr;
    jmethodID callNativeOnThread_ = nullptr;
};
