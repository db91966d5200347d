#pragma once

#include <string>
#include <vector>

// The native callbacks that the app's Java class "com/vostremlink/ludora/jni/AndroidJNI"
// declares, with the kinds of their parameters, so that a script's `java` line is checked
// before the run starts (and without a JVM).
class JavaCallbacks {
public:
    enum class Param { String, Boolean, StringArray, IntArray };

    struct Callback {
        const char* name;
        std::vector<Param> params;
    };

    static const std::vector<Callback>& all();
    // Null for a name the class doesn't declare.
    static const Callback* find(const std::string& name);

    // Splits text into consecutive JSON values separated by white space ("a b" [1, 2] true).
    // False with a reason for text that is not such a list.
    static bool splitValues(const std::string& text, std::vector<std::string>& values,
                            std::string& error);
    // Checks JSON texts against the callback's parameters (String: a string or null;
    // boolean: true or false; String[]: null or an array of strings and nulls; int[]: null
    // or an array of 32-bit integers) and joins them into one JSON array.
    static bool checkArguments(const Callback& callback, const std::vector<std::string>& values,
                               std::string& jsonArray, std::string& error);
};
