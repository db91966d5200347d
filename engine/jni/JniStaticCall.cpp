/*
 * Takes one static call from signature check to stored result. JniHelper's templates drive the
 * order: construct, test ready(), convert the arguments (strings through newString), run, then
 * read the result. `method_` is the state marker, set by a successful lookup and cleared by run,
 * while `env_` stays set so the destructor can still delete references.
 */
#include "engine/jni/JniStaticCall.h"

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/JniString.h"

namespace eng {

namespace {
const char* const kTag = "JniHelper";
}

const char* JniStaticCall::returnDescriptor(JniReturn ret) {
    switch (ret) {
        case JniReturn::Void: return "V";
        case JniReturn::Boolean: return "Z";
        case JniReturn::Int: return "I";
        case JniReturn::String: return "Ljava/lang/String;";
    }
    return "V";
}

JniStaticCall::JniStaticCall(JniReturn ret, const std::string& classPath, const std::string& name,
                             const std::string& signature, const std::string& argDescriptors)
    : ret_(ret), classPath_(classPath), name_(name), signature_(signature) {
    // Arguments that don't fit the signature would be read by Java as garbage.
    const std::string expected = "(" + argDescriptors + ")" + returnDescriptor(ret);
    // Compared as text, so the match is exact: a string and an int with a Void result need
    // "(Ljava/lang/String;I)V". A Java short parameter (S) is refused, because signed integers up
    // to 32 bits map to I.
    if (signature != expected) {
        logWrite(LogPriority::Error, kTag,
                 classPath + "." + name + ": signature " + signature +
                     " does not match the call's arguments and result " + expected);
        return;
    }
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, classPath.c_str(), name.c_str(), signature.c_str())) {
        return;
    }
    env_ = info.env;
    class_ = info.classID;
    method_ = info.methodID;
}

JniStaticCall::~JniStaticCall() {
    // A null env means the lookup never succeeded, so no reference was made.
    if (!env_) return;
    for (jobject local : locals_) env_->DeleteLocalRef(local);
    if (class_) env_->DeleteLocalRef(class_);
}

jstring JniStaticCall::newString(const char* utf8) {
    if (!utf8) return nullptr;
    return newString(std::string(utf8));
}

jstring JniStaticCall::newString(const std::string& utf8) {
    if (!env_) return nullptr;
    jstring s = JniString::newString(env_, utf8);
    // Kept until destruction, because the argument array holds the bare reference while Java is
    // called.
    if (s) locals_.push_back(s);
    return s;
}

void JniStaticCall::run(const jvalue* args, std::vector<std::string> jsonArgs) {
    if (!ready()) return;
    jobject object = nullptr;
    switch (ret_) {
        case JniReturn::Void:
            env_->CallStaticVoidMethodA(class_, method_, args);
            break;
        case JniReturn::Boolean:
            booleanResult_ = env_->CallStaticBooleanMethodA(class_, method_, args) == JNI_TRUE;
            break;
        case JniReturn::Int:
            intResult_ = env_->CallStaticIntMethodA(class_, method_, args);
            break;
        case JniReturn::String:
            object = env_->CallStaticObjectMethodA(class_, method_, args);
            break;
    }
    method_ = nullptr;  // one call per lookup

    JniCall call;
    call.classPath = classPath_;
    call.method = name_;
    call.signature = signature_;
    call.args = std::move(jsonArgs);
    // Has to precede any use of the result: after a throw the returned value is undefined, and
    // reading a string would make JNI calls with an exception pending.
    call.threw = JniHelper::clearException(env_, &call.exception);
    threw_ = call.threw;
    if (threw_) {
        booleanResult_ = false;
        intResult_ = 0;
        logWrite(LogPriority::Warn, kTag, classPath_ + "." + name_ + " threw " + call.exception);
    } else if (object) {
        stringResult_ = JniString::toString(env_, static_cast<jstring>(object));
    }
    if (object) env_->DeleteLocalRef(object);
    // Comes last, with results stored and no exception pending, so an observer can call Java
    // itself.
    JniHelper::notifyCall(call);
}

}  // namespace eng
