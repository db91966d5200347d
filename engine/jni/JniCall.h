#pragma once

#include <string>
#include <vector>

namespace eng {

// One static Java method that was found and called, as the call observer sees it.
struct JniCall {
    std::string classPath;  // "org/example/Foo"
    std::string method;
    std::string signature;  // "(Ljava/lang/String;I)V"
    // Each argument rendered as a JSON value: "\"text\"", "42", "true", "null", "1.5".
    std::vector<std::string> args;
    // The method threw; the exception was cleared and `exception` holds its toString().
    bool threw = false;
    std::string exception;

    // The arguments as one JSON array, e.g. ["a.png",3,false].
    std::string argsJson() const;
    // `text` as a JSON string literal (quotes included, valid UTF-8 whatever the input).
    static std::string jsonString(const std::string& text);
};

}  // namespace eng
