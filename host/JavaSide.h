#pragma once

#include <jni.h>

#include <set>
#include <string>

// The app's Java side in this process: an embedded JVM with the classes of java/ in a class
// loader of their own (the app's loader, as on a device; the system class path is empty).
// The JDK's libjvm is opened at run time, so that a machine without it still runs the game
// with no Java side. A process can start one JVM only: it lives until the process ends.
class JavaSide {
public:
    // The process's Java side, started on first use with the given class folder. Null, with
    // the reason, when there is no JVM to start or the Java side's classes can't be found;
    // a later call tries no further. `checkJni` applies only to the first start.
    static JavaSide* get(const std::string& classFolder, bool checkJni, std::string& whyNot);

    // Loads the game library as the app does: LoadHook.loadLibrary from the app's loader, so
    // the JVM runs its JNI_OnLoad and binds its natives. A library loads once per process:
    // for a later run its JNI_OnLoad is run again from inside a native method of the app's
    // loader (the same calling context). False with the Java exception's text on failure.
    bool loadLibrary(const std::string& absolutePath, std::string& error);

    // Calls a native callback of "com/vostremlink/ludora/jni/AndroidJNI" from Java on this
    // thread (AndroidJNI.callNative) with the arguments as a JSON array. True with the
    // result as JSON ("null" for void); false with the exception's text.
    bool callNative(const std::string& name, const std::string& jsonArgs, std::string& result,
                    std::string& error);

    JavaVM* vm() const { return vm_; }
    // What the JVM printed since the last call (its warnings under -Xcheck:jni).
    std::string takeMessages();

private:
    JavaSide() = default;
    bool start(const std::string& classFolder, bool checkJni, std::string& whyNot);
    JNIEnv* env() const;
    jclass appClass(JNIEnv* env, const char* classPath) const;

    JavaVM* vm_ = nullptr;
    jobject loader_ = nullptr;    // global references from here on
    jclass loadHook_ = nullptr;
    jclass callbacks_ = nullptr;
    jmethodID loadLibrary_ = nullptr;
    jmethodID load_ = nullptr;
    jmethodID callNative_ = nullptr;
    std::set<std::string> loaded_;
};
