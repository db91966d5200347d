#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// One value of an XML property list. Scalars keep their text as written, so that a bad
// number is found by the reader of that field rather than failing the whole file.
class PlistValue {
public:
    enum class Type { None, Boolean, Integer, Real, String, Data, Date, Array, Dict, Unknown };
    using Array = std::vector<PlistValue>;
    using Entry = std::pair<std::string, PlistValue>;
    using Dict = std::vector<Entry>;

    // A value of type None.
    PlistValue() = default;
    // A scalar of `type` with its text as written (Boolean: "true" or "false").
    static PlistValue scalar(Type type, std::string text);
    // An empty array.
    static PlistValue array();
    // An empty dictionary.
    static PlistValue dict();

    Type type() const { return type_; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    // The text of a scalar as written (empty for containers).
    const std::string& text() const { return text_; }

    // Integer, Real or a String that reads wholly as a finite number; Boolean as 0 or 1.
    std::optional<double> asNumber() const;
    // Boolean, or a number (non-zero = true).
    std::optional<bool> asBool() const;
    // String, Data or Date text; nullopt for other types.
    std::optional<std::string> asString() const;

    // Elements of an array (empty for other types).
    const Array& elements() const { return items_; }
    // Entries of a dictionary in file order (empty for other types).
    const Dict& entries() const { return entries_; }
    // The value of `key` in a dictionary (the last one if repeated); null when absent.
    const PlistValue* find(const std::string& key) const;

    // Appends to an array; ignored on other types.
    void append(PlistValue value);
    // Adds an entry to a dictionary; ignored on other types.
    void insert(std::string key, PlistValue value);

private:
    Type type_ = Type::None;
    std::string text_;
    Array items_;
    Dict entries_;
};

}  // namespace eng
