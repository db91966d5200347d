/*
 * Decodes one code point: the lead byte gives the sequence length and the smallest value allowed
 * for it, then each continuation byte adds six bits.
 */
#include "engine/base/Utf8.h"

namespace eng {

bool decodeUtf8(std::string_view text, size_t i, char32_t& codePoint, size_t& length) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    length = 1;
    if (lead < 0x80) {
        codePoint = lead;
        return true;
    }
    size_t extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return false;
    }
    size_t k = 1;
    for (; k <= extra && i + k < text.size() && (byte(i + k) & 0xC0) == 0x80; ++k)
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    // For E2 82 41 the loop stops at 41 with k = 2, so the caller skips two bytes and reads 41
    // next.
    length = k;
    if (k <= extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    codePoint = cp;
    return true;
}

}  // namespace eng
