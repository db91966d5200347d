#pragma once

#include <cstddef>
#include <string_view>

namespace eng {

// Reads the UTF-8 code point that starts at text[i] (i < text.size()). True with the code
// point and its length in bytes; false for a byte that starts no code point, a sequence cut
// short or broken by a byte that continues none, an overlong form, a surrogate or a value
// past U+10FFFF, `length` then counting the bytes up to the offending one (at least 1), so
// that the next read starts afresh there.
bool decodeUtf8(std::string_view text, size_t i, char32_t& codePoint, size_t& length);

}  // namespace eng
