/*
 * Builds the values of a property list tree and reads them back. Scalars stay text until a caller
 * asks for a number, a bool or a string, and nullopt reports text or a type that does not fit.
 * asBool() settles the words true and false itself and leaves the rest to asNumber().
 */
#include "engine/render/PlistValue.h"

#include <charconv>
#include <cmath>

namespace eng {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Locale-independent, whole-text number parsing; surrounding whitespace and a leading
// '+' are accepted, anything else left over makes the text not a number.
std::optional<double> parseNumber(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    // from_chars reads a minus sign but refuses a plus, so the plus is stepped over: " +1.5 "
    // gives 1.5.
    if (b < e && s[b] == '+') ++b;
    if (b == e) return std::nullopt;
    double v = 0;
    auto res = std::from_chars(s.data() + b, s.data() + e, v);
    // "12px" stops before the end and is refused; "inf" and "nan" do parse, so the finite test has
    // to turn them away.
    if (res.ec != std::errc() || res.ptr != s.data() + e || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

PlistValue PlistValue::scalar(Type type, std::string text) {
    PlistValue v;
    v.type_ = type;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::array() {
    PlistValue v;
    v.type_ = Type::Array;
    return v;
}

PlistValue PlistValue::dict() {
    PlistValue v;
    v.type_ = Type::Dict;
    return v;
}

std::optional<double> PlistValue::asNumber() const {
    switch (type_) {
        case Type::Integer:
        case Type::Real:
        case Type::String: return parseNumber(text_);
        case Type::Boolean: return text_ == "true" ? 1.0 : 0.0;
        default: return std::nullopt;
    }
}

std::optional<bool> PlistValue::asBool() const {
    if (type_ == Type::Boolean) return text_ == "true";
    if (type_ == Type::String && (text_ == "true" || text_ == "false")) return text_ == "true";
    auto n = asNumber();
    if (!n) return std::nullopt;
    return *n != 0.0;
}

std::optional<std::string> PlistValue::asString() const {
    if (type_ == Type::String || type_ == Type::Data || type_ == Type::Date) return text_;
    return std::nullopt;
}

const PlistValue* PlistValue::find(const std::string& key) const {
    // Searched from the back, so that the last of several equal keys wins. The pointer leads into
    // entries_, and a later insert() may leave it dangling.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->first == key) return &it->second;
    }
    return nullptr;
}

void PlistValue::append(PlistValue value) {
    if (type_ == Type::Array) items_.push_back(std::move(value));
}

void PlistValue::insert(std::string key, PlistValue value) {
    if (type_ == Type::Dict) entries_.emplace_back(std::move(key), std::move(value));
}

}  // namespace eng
