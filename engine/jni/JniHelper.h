#pragma once

#include <jni.h>

#include <functional>
#include <string>
#include <type_traits>

#include "engine/jni/JniArg.h"
#include "engine/jni/JniCall.h"
#include "engine/jni/JniMethodInfo.h"
#include "engine/jni/JniStaticCall.h"

namespace eng {

// The layer's door to Java. It holds the JavaVM given at library load, hands each thread its
// JNIEnv (attaching a native thread on first use and detaching it when the thread ends), and
// finds classes through the app's class loader, cached at load, so that lookups from any
// thread see the app's classes. After every failed lookup and every call no Java exception
// is left pending. Without a JavaVM every lookup quietly finds nothing.
//
// The convenience calls convert their C++ arguments (bool, 32- and 64-bit integers, float,
// double, const char*, std::string) and check them and the return type against the
// signature; a mismatch is logged and nothing is called. Strings passed or returned are
// UTF-8 on our side. Every local reference they make is deleted before they return.
// All members are safe to call from any thread.
class JniHelper {
public:
    using CallObserver = std::function<void(const JniCall&)>;

    // The class whose loader is cached at load unless onLoad is told another.
    static constexpr const char* kLoaderAnchorClass = "org/ludora/game/AppActivity";
    // The Java name of native threads the helper attaches.
    static constexpr const char* kAttachedThreadName = "native (JniHelper)";

    // The library-load path: keeps the VM and caches the class loader of `anchorClass`,
    // found from the calling context (inside JNI_OnLoad: the loader that loads the library).
    // Returns the JNI version the library needs. Calling it again replaces the previous state.
    static jint onLoad(JavaVM* vm, const char* anchorClass = kLoaderAnchorClass);

    // Keeps `vm` (nullptr forgets it); does not touch the cached class loader.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's env, attaching the thread if needed; nullptr without a VM.
    static JNIEnv* getEnv();

    // Caches the class loader of `anchorClass`, found with the calling thread's FindClass.
    // False (and the previous loader kept) when the class can't be found.
    static bool cacheClassLoader(const char* anchorClass);
    static bool hasClassLoader();

    // A local reference the caller deletes, or nullptr (no exception left) when not found.
    // `classPath` is slash-separated, e.g. "org/example/Foo".
    static jclass findClass(const char* classPath);

    // Finds a static method; on success `info` holds the thread's env, a class local
    // reference the caller deletes, and the method. On failure `info` is cleared, nothing is
    // left to delete and no exception is pending.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* name,
                                    const char* signature);

    // Clears a pending exception; true when there was one. With `description`, stores the
    // exception's toString() there. A null env does nothing.
    static bool clearException(JNIEnv* env, std::string* description = nullptr);

    // The text of a Java string, "" for null; the caller keeps its reference.
    static std::string jstringToString(jstring text);

    // True when the method was found and called (even if it then threw).
    template <class... Args>
    static bool callStaticVoidMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature, const Args&... args) {
        JniStaticCall call(JniReturn::Void, classPath, name, signature, descriptors<Args...>());
        return invoke(call, args...);
    }
    // The method's result; false when not found or when it threw.
    template <class... Args>
    static bool callStaticBooleanMethod(const std::string& classPath, const std::string& name,
                                        const std::string& signature, const Args&... args) {
        JniStaticCall call(JniReturn::Boolean, classPath, name, signature, descriptors<Args...>());
        return invoke(call, args...) && call.booleanResult();
    }
    // The method's result; 0 when not found or when it threw.
    template <class... Args>
    static int callStaticIntMethod(const std::string& classPath, const std::string& name,
                                   const std::string& signature, const Args&... args) {
        JniStaticCall call(JniReturn::Int, classPath, name, signature, descriptors<Args...>());
        return invoke(call, args...) ? call.intResult() : 0;
    }
    // The method's result; "" when not found, when it threw or when it returned null.
    template <class... Args>
    static std::string callStaticStringMethod(const std::string& classPath, const std::string& name,
                                              const std::string& signature, const Args&... args) {
        JniStaticCall call(JniReturn::String, classPath, name, signature, descriptors<Args...>());
        return invoke(call, args...) ? call.stringResult() : std::string();
    }

    // Called on the calling thread after each convenience call that found its method and
    // called it (also when the method threw); an empty function removes the observer.
    static void setCallObserver(CallObserver observer);
    // Used by JniStaticCall.
    static void notifyCall(const JniCall& call);

    // Forgets the VM, the class loader and the observer (tests start clean). Not allowed
    // while another thread is inside a call.
    static void reset();

private:
    template <class... Args>
    static std::string descriptors() {
        return (std::string() + ... + JniArg<std::decay_t<Args>>::descriptor);
    }
    template <class... Args>
    static bool invoke(JniStaticCall& call, const Args&... args) {
        if (!call.ready()) return false;
        jvalue values[sizeof...(Args) + 1] = {JniArg<std::decay_t<Args>>::value(call, args)...};
        call.run(values, {JniArg<std::decay_t<Args>>::json(args)...});
        return true;
    }
};

}  // namespace eng
