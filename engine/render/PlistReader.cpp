/*
 * Turns the XML text of a property list into a tree of PlistValue. parse() lets pugixml build the
 * document, steps through an outer plist element if there is one, and gives the top value to
 * convert(), which calls itself for the members of dictionaries and arrays. The first error ends
 * the whole conversion, and its reason travels up through `error`. The tree grows in a local value
 * that is moved to the caller at the end, so a half-read one never gets out.
 */
#include "engine/render/PlistReader.h"

#include <pugixml.hpp>

#include <cstring>

namespace eng {

namespace {

bool nameIs(const pugi::xml_node& n, const char* name) { return std::strcmp(n.name(), name) == 0; }

// Steps over stray text between elements. A null node comes back when no element is left, which
// ends the loops in convert().
pugi::xml_node nextElement(pugi::xml_node n) {
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return n;
}

bool convert(const pugi::xml_node& node, int depth, PlistValue& out, std::string& error) {
    // The top value has depth 0, so a value 128 levels below it is still read and the next level
    // down is refused. This bounds the recursion.
    if (depth > PlistReader::kMaxDepth) {
        error = "nesting too deep";
        return false;
    }
    using Type = PlistValue::Type;
    if (nameIs(node, "dict")) {
        out = PlistValue::dict();
        for (pugi::xml_node k = nextElement(node.first_child()); k;) {
            if (!nameIs(k, "key")) {
                error = std::string("expected <key> in <dict>, found <") + k.name() + ">";
                return false;
            }
            pugi::xml_node v = nextElement(k.next_sibling());
            if (!v) {
                error = std::string("key \"") + k.text().get() + "\" has no value";
                return false;
            }
            PlistValue value;
            if (!convert(v, depth + 1, value, error)) return false;
            out.insert(k.text().get(), std::move(value));
            // Keys and values are siblings paired by position, so the step goes past the value
            // just read.
            k = nextElement(v.next_sibling());
        }
        return true;
    }
    if (nameIs(node, "array")) {
        out = PlistValue::array();
        for (pugi::xml_node e = nextElement(node.first_child()); e; e = nextElement(e.next_sibling())) {
            PlistValue value;
            if (!convert(e, depth + 1, value, error)) return false;
            out.append(std::move(value));
        }
        return true;
    }
    if (nameIs(node, "true") || nameIs(node, "false")) {
        out = PlistValue::scalar(Type::Boolean, node.name());
        return true;
    }
    // An element of another name does not fail the file: it becomes an Unknown scalar, for which
    // asNumber() and asString() give nullopt.
    Type type = Type::Unknown;
    if (nameIs(node, "integer")) type = Type::Integer;
    else if (nameIs(node, "real")) type = Type::Real;
    else if (nameIs(node, "string")) type = Type::String;
    else if (nameIs(node, "data")) type = Type::Data;
    else if (nameIs(node, "date")) type = Type::Date;
    out = PlistValue::scalar(type, node.text().get());
    return true;
}

}  // namespace

bool PlistReader::parse(const char* data, size_t size, PlistValue& out, std::string& error) {
    // Cleared first, so that each failing return below leaves None.
    out = PlistValue();
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
    if (!res) {
        error = std::string("not XML: ") + res.description() + " at offset " + std::to_string(res.offset);
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        error = "no root element";
        return false;
    }
    // The wrapper is optional: a bare dict as the root is read as well.
    if (nameIs(root, "plist")) {
        root = nextElement(root.first_child());
        if (!root) {
            error = "empty <plist>";
            return false;
        }
    }
    PlistValue value;
    if (!convert(root, 0, value, error)) return false;
    out = std::move(value);
    return true;
}

bool PlistReader::parse(const std::string& xml, PlistValue& out, std::string& error) {
    return parse(xml.data(), xml.size(), out, error);
}

}  // namespace eng
