/*
 * Checks a callback's name and argument texts against a fixed table. Text goes through
 * splitValues, which cuts it into JSON values, then checkArguments, which holds each value against
 * the parameter kinds of a Callback and joins them into one array. valueEnd only finds where a
 * value stops; nlohmann::json judges whether the piece is valid. Bad input comes back as false
 * with a reason.
 */
#include "host/JavaCallbacks.h"

#include <cctype>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "host/Trace.h"

namespace {

using Param = JavaCallbacks::Param;

// Worded to follow "must be " in the message of checkArguments.
const char* paramName(Param p) {
    switch (p) {
        case Param::String: return "a string or null";
        case Param::Boolean: return "true or false";
        case Param::StringArray: return "an array of strings (or null)";
        case Param::IntArray: return "an array of 32-bit integers (or null)";
    }
    return "?";
}

bool fits(Param p, const nlohmann::json& v) {
    switch (p) {
        case Param::String: return v.is_string() || v.is_null();
        case Param::Boolean: return v.is_boolean();
        case Param::StringArray:
            if (v.is_null()) return true;
            if (!v.is_array()) return false;
            for (const auto& e : v) {
                if (!e.is_string() && !e.is_null()) return false;
            }
            return true;
        case Param::IntArray:
            if (v.is_null()) return true;
            if (!v.is_array()) return false;
            for (const auto& e : v) {
                // The parser stores non-negative integers as unsigned, so they are tested first
                // and only against the upper limit: 2147483648 is refused here. Negative numbers
                // reach the last test, and 1.0 fails is_number_integer.
                if (e.is_number_unsigned()) {
                    if (e.get<uint64_t>() > uint64_t(INT32_MAX)) return false;
                } else if (!e.is_number_integer()) {
                    return false;
                } else if (e.get<int64_t>() < INT32_MIN || e.get<int64_t>() > INT32_MAX) {
                    return false;
                }
            }
            return true;
    }
    return false;
}

// The end of the JSON value starting at `i` (a string, a bracketed value, or a bare word).
bool valueEnd(const std::string& s, size_t i, size_t& end, std::string& error) {
    if (s[i] == '"') {
        for (size_t j = i + 1; j < s.size(); ++j) {
            // The character after a backslash is skipped, so the middle quote of "a\"b" does not
            // end the string.
            if (s[j] == '\\') {
                ++j;
            } else if (s[j] == '"') {
                end = j + 1;
                return true;
            }
        }
        error = "unterminated string";
        return false;
    }
    if (s[i] == '[' || s[i] == '{') {
        // Both bracket kinds share one counter, so [1} ends here as if matched, and json::accept
        // in splitValues then refuses it. Brackets inside strings don't count: ["]"] ends at its
        // last character.
        int depth = 0;
        bool inString = false;
        for (size_t j = i; j < s.size(); ++j) {
            const char c = s[j];
            if (inString) {
                if (c == '\\') ++j;
                else if (c == '"') inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                if (--depth == 0) {
                    end = j + 1;
                    return true;
                }
            }
        }
        error = "unclosed bracket";
        return false;
    }
    // A bare word runs to the next white space, so 1,2 is one piece and then fails as JSON.
    size_t j = i;
    while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
    end = j;
    return true;
}

}  // namespace

// Built on first use and constant after that, so the pointers that find returns stay valid while
// the process runs.
const std::vector<JavaCallbacks::Callback>& JavaCallbacks::all() {
    static const std::vector<Callback> callbacks = {
        {"isSoundFIleExist", {Param::String}},
        {"getMorePath", {Param::String}},
        {"isMoreAppShowFromService", {Param::Boolean}},
        {"isshowFullAdAtLevelScreenFromService", {Param::Boolean}},
        {"PauseView", {}},
        {"ResumeView", {}},
        {"FullAdClosedCallback", {Param::Boolean}},
        {"getMoreAppImgPath", {Param::StringArray, Param::StringArray}},
        {"getMoreAppBtnImgPath", {Param::StringArray, Param::StringArray}},
        {"getMoreAppExtras", {Param::IntArray}},
        {"ScaleMyView", {Param::String}},
        {"InternetTrueCallback", {}},
        {"InternetFalseCallback", {}},
        {"SignInSuccessfully", {}},
        {"SignOutSuccessfully", {}},
    };
    return callbacks;
}

// The match is exact, case included: isSoundFIleExist is found, isSoundFileExist is not.
const JavaCallbacks::Callback* JavaCallbacks::find(const std::string& name) {
    for (const Callback& c : all()) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

bool JavaCallbacks::splitValues(const std::string& text, std::vector<std::string>& values,
                                std::string& error) {
    values.clear();
    size_t i = 0;
    while (true) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // Blank text is a valid list of no values, which suits callbacks without parameters such
        // as PauseView.
        if (i >= text.size()) return true;
        size_t end = i;
        if (!valueEnd(text, i, end, error)) return false;
        const std::string piece = text.substr(i, end - i);
        if (!nlohmann::json::accept(piece)) {
            error = "not a JSON value: " + Trace::printable(piece);
            return false;
        }
        values.push_back(piece);
        // text[i] was not white space, so the piece has at least one character and each round
        // moves on.
        i = end;
    }
}

// jsonArray is complete only when this returns true; a refused argument leaves it partly built.
bool JavaCallbacks::checkArguments(const Callback& callback, const std::vector<std::string>& values,
                                   std::string& jsonArray, std::string& error) {
    if (values.size() != callback.params.size()) {
        error = std::string(callback.name) + " takes " + std::to_string(callback.params.size()) +
                " argument" + (callback.params.size() == 1 ? "" : "s") + ", got " +
                std::to_string(values.size());
        return false;
    }
    jsonArray = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        // The last argument turns exceptions off: bad text gives a discarded value instead.
        const nlohmann::json v = nlohmann::json::parse(values[i], nullptr, false);
        if (v.is_discarded() || !fits(callback.params[i], v)) {
            error = std::string(callback.name) + ": argument " + std::to_string(i + 1) + " must be " +
                    paramName(callback.params[i]) + ", got " + values[i];
            return false;
        }
        if (i) jsonArray += ',';
        // The text is joined as given, not printed again from v: ["a"] and null give [["a"],null].
        jsonArray += values[i];
    }
    jsonArray += ']';
    return true;
}
