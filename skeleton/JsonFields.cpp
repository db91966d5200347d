/*
 * Turns loosely typed JSON members into checked C++ values. The keyed readers go through member(),
 * which folds an absent key, a null value and a parent that is not an object into one null result,
 * so a reader only chooses between its default and a type error. Failures leave as JsonFieldError
 * naming the key or the offending text, and within() adds the surrounding path as the exception
 * travels outward. No state is kept between calls.
 */
#include "skeleton/JsonFields.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace skel::jsonfields {

namespace {
// Being noreturn lets the readers use the value right after the check, and lets curve() end in
// this call without a return.
[[noreturn]] void wrongType(const char* key, const char* expected) {
    throw JsonFieldError(std::string("\"") + key + "\" is not " + expected);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Depth-first search that only ever raises `latest`. The first node is depth 0 and nodes below
// depth 32 are ignored without an error, which bounds the recursion on deeply nested input.
void scanTimes(const Json& node, int depth, float& latest) {
    if (depth > 32) return;
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == "time" && it->is_number()) {
                const double t = it->get<double>();
                // The range is tested on the double, because converting a value beyond FLT_MAX to
                // float is undefined. Since latestTime() starts at 0, negative times never win.
                if (std::isfinite(t) && t > latest && t <= FLT_MAX) latest = static_cast<float>(t);
            } else if (it->is_structured()) {
                scanTimes(*it, depth + 1, latest);
            }
        }
    } else if (node.is_array()) {
        for (const Json& child : node)
            if (child.is_structured()) scanTimes(child, depth + 1, latest);
    }
}
}  // namespace

const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

float number(const Json& object, const char* key, float def) {
    const Json* v = member(object, key);
    if (!v) return def;
    if (!v->is_number()) wrongType(key, "a number");
    // Read as a double first, so that 1e300 is reported as out of range instead of reaching the
    // float conversion.
    const double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) wrongType(key, "a number in range");
    return static_cast<float>(d);
}

int integer(const Json& object, const char* key, int def) {
    const Json* v = member(object, key);
    if (!v) return def;
    if (!v->is_number()) wrongType(key, "a number");
    const double d = v->get<double>();
    if (!std::isfinite(d) || d < INT_MIN || d > INT_MAX) wrongType(key, "a number in range");
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2. The range check above keeps the
    // conversion defined.
    return static_cast<int>(d);
}

bool boolean(const Json& object, const char* key, bool def) {
    const Json* v = member(object, key);
    if (!v) return def;
    if (!v->is_boolean()) wrongType(key, "true or false");
    return v->get<bool>();
}

std::string string(const Json& object, const char* key, const std::string& def) {
    const Json* v = member(object, key);
    if (!v) return def;
    if (!v->is_string()) wrongType(key, "a string");
    return v->get<std::string>();
}

std::string name(const Json& object, const char* key) {
    // The empty default makes an absent name and an explicitly empty one fail in the same way.
    std::string s = string(object, key, "");
    if (s.empty()) throw JsonFieldError(std::string("\"") + key + "\" is missing");
    return s;
}

const Json* object(const Json& parent, const char* key) {
    const Json* v = member(parent, key);
    if (v && !v->is_object()) wrongType(key, "an object");
    return v;
}

const Json* array(const Json& parent, const char* key) {
    const Json* v = member(parent, key);
    if (v && !v->is_array()) wrongType(key, "an array");
    return v;
}

SlotColor parseColor(const std::string& text) {
    // Either length is even, so the loop below can read whole digit pairs.
    if (text.size() != 8 && text.size() != 6)
        throw JsonFieldError("colour \"" + text + "\" is not RRGGBBAA");
    // Alpha stays 1 when six digits fill only the first three channels.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) throw JsonFieldError("colour \"" + text + "\" is not RRGGBBAA");
        // Maps a byte to 0..1: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

SlotColor color(const Json& object, const char* key, const SlotColor& def) {
    const Json* v = member(object, key);
    if (!v) return def;
    if (!v->is_string()) wrongType(key, "a colour string");
    return parseColor(v->get<std::string>());
}

Curve curve(const Json& key) {
    const Json* c = member(key, "curve");
    if (!c) return Curve::linear();
    if (c->is_string()) {
        const std::string s = c->get<std::string>();
        if (s == "stepped") return Curve::stepped();
        if (s == "linear") return Curve::linear();
        throw JsonFieldError("unknown curve \"" + s + "\"");
    }
    if (c->is_array()) {
        // Elements after the fourth are ignored.
        if (c->size() < 4) throw JsonFieldError("\"curve\" needs four numbers");
        float v[4];
        for (int i = 0; i < 4; ++i) {
            const Json& n = (*c)[i];
            if (!n.is_number()) wrongType("curve", "a list of numbers");
            const double d = n.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) wrongType("curve", "in range");
            v[i] = static_cast<float>(d);
        }
        return Curve::bezier(v[0], v[1], v[2], v[3]);
    }
    // The flat form: a key with only "curve": 0.25 gives bezier(0.25, 0, 1, 1). Going through
    // number() repeats the range check for all four values.
    if (c->is_number())
        return Curve::bezier(number(key, "curve", 0), number(key, "c2", 0), number(key, "c3", 1),
                             number(key, "c4", 1));
    wrongType("curve", "a curve");
}

float latestTime(const Json& node) {
    float latest = 0;
    scanTimes(node, 0, latest);
    return latest;
}

}  // namespace skel::jsonfields
