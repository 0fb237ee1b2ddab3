// XML property lists through pugixml: the top-level dictionary, one level deep.
#include "engine/base/PropertyList.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace lark {

namespace {

// Reads an XML property list into a flat map from key to typed value. The parser finds the top
// dictionary, then walks its child elements as alternating keys and values, and each value is
// classified by its element name. Number text may have whitespace around it, but empty text,
// trailing characters, an out-of-range value, infinity or NaN are refused, and the number is then
// left as it was. The output map is cleared at the start and on each failure, so a caller never
// sees half a dictionary.
bool parseNumber(const char* text, double& out)
{
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n') {
        ++text;
    }
    if (*text == '\0') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') {
        ++end;
    }
    if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

PlistValue readValue(const pugi::xml_node& node)
{
    PlistValue value;
    const char* name = node.name();
    if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
        // The text is kept for valid numbers too. When parsing fails, `number` keeps its default
        // 0, so `kind` must be looked at first.
        value.text = node.child_value();
        value.kind = parseNumber(value.text.c_str(), value.number) ? PlistValue::Kind::Number
                                                                   : PlistValue::Kind::Invalid;
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        value.kind = PlistValue::Kind::Boolean;
        // Only "true" and "false" reach this branch, so the first letter decides.
        value.boolean = name[0] == 't';
    } else if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
        value.kind = PlistValue::Kind::Container;
    } else {
        // string, data, date and anything a newer writer may invent: its text.
        value.kind = PlistValue::Kind::String;
        value.text = node.child_value();
    }
    return value;
}

} // namespace

bool parsePropertyList(std::string_view xml, PlistDictionary& out, std::string& error)
{
    out.clear();
    pugi::xml_document document;
    // load_buffer takes the length and parses its own copy, so the view needs no terminating zero.
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = std::string("not XML (") + parsed.description() + " at byte " + std::to_string(parsed.offset) + ")";
        return false;
    }
    pugi::xml_node top = document.document_element();
    if (std::strcmp(top.name(), "plist") == 0) {
        top = top.child("dict");
    } else if (std::strcmp(top.name(), "dict") != 0) {
        // A null node stands for "no dictionary", the same result that child("dict") gives when
        // <plist> has none, so one test below covers both. An empty document also ends here, since
        // a null node's name is an empty string.
        top = pugi::xml_node();
    }
    if (!top) {
        error = "not a property list with a dictionary";
        return false;
    }
    for (pugi::xml_node key = top.first_child(); key; key = key.next_sibling()) {
        if (key.type() != pugi::node_element) {
            continue;
        }
        if (std::strcmp(key.name(), "key") != 0) {
            error = std::string("<") + key.name() + "> where a <key> was expected";
            out.clear();
            return false;
        }
        pugi::xml_node value = key.next_sibling();
        while (value && value.type() != pugi::node_element) {
            value = value.next_sibling();
        }
        // Another <key> in the value's place means the value was left out:
        // <key>a</key><key>b</key> fails and names "a", rather than pairing a with b.
        if (!value || std::strcmp(value.name(), "key") == 0) {
            error = std::string("key \"") + key.child_value() + "\" has no value";
            out.clear();
            return false;
        }
        out[key.child_value()] = readValue(value);
        // Moves onto the value so that the loop's own step goes past it to the next key; otherwise
        // the value would be read as a key and refused.
        key = value;
    }
    return true;
}

} // namespace lark
