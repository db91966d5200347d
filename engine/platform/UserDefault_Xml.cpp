// The settings file's format: XML, read and written through pugixml.
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <userDefaultRoot>
//       <Scale_Ratio>1</Scale_Ratio>
//       <entry key="1000">hero.atlas</entry>
//       <entry keyHex="6E756C006B6579" valueHex="610062" />
//   </userDefaultRoot>
//
// A key that is an XML name is the element's name; any other key stands in the "key"
// attribute of an "entry" element. A text that XML cannot carry as it is (a NUL, a carriage
// return, another control character, bytes that are not UTF-8) is written in hexadecimal in
// "keyHex" or "valueHex" instead, so that every key and value reads back byte for byte.
#include <algorithm>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "engine/base/Utf8.h"
#include "engine/platform/UserDefault.h"

namespace eng {

namespace {

const char* const kRoot = "userDefaultRoot";
const char* const kEntry = "entry";
const char* const kKeyAttr = "key";
const char* const kKeyHexAttr = "keyHex";
const char* const kValueHexAttr = "valueHex";

// Text that an XML document holds as it is and every reader gives back unchanged: UTF-8 of
// XML characters, without the carriage return that readers turn into a line feed.
bool plainText(const std::string& s) {
    for (size_t i = 0, length = 0; i < s.size(); i += length) {
        char32_t cp = 0;
        if (!decodeUtf8(s, i, cp, length)) return false;
        const bool allowed = cp == 0x9 || cp == 0xA || (cp >= 0x20 && cp <= 0xD7FF) ||
                             (cp >= 0xE000 && cp <= 0xFFFD) || cp >= 0x10000;
        if (!allowed) return false;
    }
    return true;
}

// An element name of plain ASCII that no reader treats specially.
bool elementName(const std::string& s) {
    if (s.empty()) return false;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(s[0]) && s[0] != '_') return false;
    for (char c : s) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '-' && c != '.') return false;
    }
    // Names that begin with "xml" in any case are reserved.
    return !(s.size() >= 3 && (s[0] | 0x20) == 'x' && (s[1] | 0x20) == 'm' && (s[2] | 0x20) == 'l');
}

std::string toHex(const std::string& s) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool fromHex(const char* text, std::string& out) {
    const size_t n = std::strlen(text);
    if (n % 2 != 0) return false;
    out.clear();
    out.reserve(n / 2);
    for (size_t i = 0; i < n; i += 2) {
        const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// Whether the element starting at its name's offset `at` is closed in text[0, end): a start
// tag ending in "/>", or its end tag. Attribute values may hold '>', never '<' (it is
// escaped), so the first "</" after the start tag is this element's own end tag when the
// element holds text only, as the elements of this file do.
bool closedWithin(const std::string& text, ptrdiff_t at, size_t end, const std::string& name) {
    if (at < 0 || static_cast<size_t>(at) >= end) return false;
    char quote = 0;
    size_t i = static_cast<size_t>(at);
    for (; i < end; ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
    }
    if (i >= end) return false;
    if (text[i - 1] == '/') return true;
    const size_t close = text.find("</", i);
    if (close == std::string::npos || text.compare(close + 2, name.size(), name) != 0) return false;
    size_t gt = close + 2 + name.size();
    while (gt < end &&
           (text[gt] == ' ' || text[gt] == '\t' || text[gt] == '\r' || text[gt] == '\n'))
        ++gt;
    return gt < end && text[gt] == '>';
}

pugi::xml_node nextElement(pugi::xml_node node) {
    for (node = node.next_sibling(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element) return node;
    return node;
}

// The key and value one element holds; false when its hexadecimal is damaged.
bool readEntry(const pugi::xml_node& element, std::string& key, std::string& value) {
    key = element.name();
    if (key == kEntry) {
        if (pugi::xml_attribute hex = element.attribute(kKeyHexAttr)) {
            if (!fromHex(hex.value(), key)) return false;
        } else if (pugi::xml_attribute plain = element.attribute(kKeyAttr)) {
            key = plain.value();
        }
    }
    if (pugi::xml_attribute hex = element.attribute(kValueHexAttr))
        return fromHex(hex.value(), value);
    value = element.child_value();
    return true;
}

}  // namespace

std::string UserDefault::encode(const std::map<std::string, std::string>& values) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(kRoot);
    for (const auto& [key, value] : values) {
        pugi::xml_node element;
        if (elementName(key)) {
            element = root.append_child(key.c_str());
        } else {
            element = root.append_child(kEntry);
            if (plainText(key))
                element.append_attribute(kKeyAttr) = key.c_str();
            else
                element.append_attribute(kKeyHexAttr) = toHex(key).c_str();
        }
        if (plainText(value))
            element.text().set(value.c_str());
        else
            element.append_attribute(kValueHexAttr) = toHex(value).c_str();
    }
    std::ostringstream out;
    doc.save(out, "    ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

bool UserDefault::decode(const std::string& text, std::map<std::string, std::string>& out) {
    out.clear();
    // Text exactly as written: no line-end or attribute whitespace conversion, and a value
    // of blanks only is kept.
    const unsigned flags =
        (pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single) &
        ~(pugi::parse_eol | pugi::parse_wconv_attribute);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
    bool whole = parsed.status == pugi::status_ok;
    // Where the damage is (the reader built the tree up to there): the offending byte, the
    // last one when the text ends too soon.
    const size_t damageAt =
        whole ? text.size() : std::min(text.size(), static_cast<size_t>(parsed.offset) + 1);

    // One root element; a second one, or a declaration after it, is damage behind the root.
    pugi::xml_node root;
    for (pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_element && !root)
            root = node;
        else if (node.type() == pugi::node_element ||
                 (root && node.type() == pugi::node_declaration))
            whole = false;
    }
    if (!root) return false;

    for (pugi::xml_node element = root.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element) continue;
        // The reader starts a sibling only once the previous element has closed; the last
        // element read before the damage may be cut short, and counts only if it closed.
        if (!whole && !nextElement(element) &&
            !closedWithin(text, element.offset_debug(), damageAt, element.name())) {
            return false;
        }
        std::string key, value;
        if (!readEntry(element, key, value) ||
            !out.emplace(std::move(key), std::move(value)).second)
            return false;
    }
    return whole;
}

}  // namespace eng
