#pragma once

#include <cstddef>
#include <string>

#include "engine/render/PlistValue.h"

namespace eng {

// Reads XML property lists (the format of particle effect files) through pugixml.
// External entities are never resolved; nesting deeper than kMaxDepth is refused.
class PlistReader {
public:
    static constexpr int kMaxDepth = 128;

    // Parses `size` bytes of XML into `out` (the top value of the plist). On failure returns
    // false, leaves `out` as None and puts a one-line reason into `error`.
    static bool parse(const char* data, size_t size, PlistValue& out, std::string& error);
    // The same for a string.
    static bool parse(const std::string& xml, PlistValue& out, std::string& error);
};

}  // namespace eng
