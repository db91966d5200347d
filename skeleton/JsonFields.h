#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "skeleton/Curve.h"
#include "skeleton/SlotColor.h"

// Checked field access for the skeleton reader: a missing or null field gives the
// default, a field of the wrong type throws JsonFieldError naming it.
namespace skel::jsonfields {

using Json = nlohmann::ordered_json;

struct JsonFieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws JsonFieldError prefixed with `where` around any field error thrown by `fn`.
template <class Fn>
void within(const std::string& where, Fn&& fn) {
    try {
        fn();
    } catch (const JsonFieldError& e) {
        throw JsonFieldError(where + ": " + e.what());
    }
}

// The member or null when absent or JSON null.
const Json* member(const Json& object, const char* key);
// A finite number that fits a float.
float number(const Json& object, const char* key, float def);
int integer(const Json& object, const char* key, int def);
bool boolean(const Json& object, const char* key, bool def);
std::string string(const Json& object, const char* key, const std::string& def);
// A required non-empty string.
std::string name(const Json& object, const char* key);
// Null when absent; throws when present but not an object / array.
const Json* object(const Json& parent, const char* key);
const Json* array(const Json& parent, const char* key);
// "RRGGBBAA" (or "RRGGBB", alpha 1).
SlotColor color(const Json& object, const char* key, const SlotColor& def);
SlotColor parseColor(const std::string& text);
// A key's "curve": absent or "linear", "stepped", an array of at least four numbers, or
// the first control value as a number with "c2".."c4" beside it.
Curve curve(const Json& key);
// The largest numeric "time" anywhere below `node` (0 when none), up to a fixed depth.
float latestTime(const Json& node);

}  // namespace skel::jsonfields
