#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace eng {

// What a convenience call expects back from Java; also its signature's return descriptor.
enum class JniReturn { Void, Boolean, Int, String };

// One call of a static Java method, used by JniHelper's convenience calls: the constructor
// checks the signature against the C++ argument types and looks the method up; run() makes
// the call, clears any exception and tells the call observer. Every local reference it makes
// or is given is deleted by the destructor. Lives on the calling thread's stack only.
class JniStaticCall {
public:
    // `argDescriptors` is the parameter list the C++ arguments make, e.g. "Ljava/lang/String;I".
    JniStaticCall(JniReturn ret, const std::string& classPath, const std::string& name,
                  const std::string& signature, const std::string& argDescriptors);
    ~JniStaticCall();
    JniStaticCall(const JniStaticCall&) = delete;
    JniStaticCall& operator=(const JniStaticCall&) = delete;

    // The method was found; run() and newString() are allowed only then.
    bool ready() const { return method_ != nullptr; }
    // A Java string owned by this call (deleted with it); nullptr for a null `utf8`.
    jstring newString(const char* utf8);
    jstring newString(const std::string& utf8);
    // Calls once with `args` (one per parameter) and their JSON renderings.
    void run(const jvalue* args, std::vector<std::string> jsonArgs);

    bool threw() const { return threw_; }
    bool booleanResult() const { return booleanResult_; }
    int intResult() const { return intResult_; }
    const std::string& stringResult() const { return stringResult_; }

    // The return descriptor of `ret` ("V", "Z", "I", "Ljava/lang/String;").
    static const char* returnDescriptor(JniReturn ret);

private:
    JniReturn ret_;
    std::string classPath_, name_, signature_;
    JNIEnv* env_ = nullptr;
    jclass class_ = nullptr;
    jmethodID method_ = nullptr;
    std::vector<jobject> locals_;
    bool threw_ = false;
    bool booleanResult_ = false;
    int intResult_ = 0;
    std::string stringResult_;
};

}  // namespace eng
