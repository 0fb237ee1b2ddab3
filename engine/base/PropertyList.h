// Reading XML property lists (".plist"): the entries of the top-level dictionary as
// numbers, strings and booleans. Nested dictionaries and arrays are kept only as
// "container" entries; nothing here knows what the keys mean.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace lark {

struct PlistValue {
    enum class Kind {
        Number,    // <real>, <integer>
        String,    // <string>, <data> (its base64 text as written), <date>
        Boolean,   // <true/>, <false/>
        Container, // <dict>, <array>
        Invalid,   // a <real> or <integer> whose text is not a finite number (kept in `text`)
    };

    Kind kind = Kind::Invalid;
    double number = 0.0;
    bool boolean = false;
    std::string text;
};

using PlistDictionary = std::map<std::string, PlistValue, std::less<>>;

// Parses a property list whose top level is a dictionary (inside <plist> or bare).
// A later entry of a repeated key replaces the earlier one. False, with the reason
// in `error`, when the text is not XML, holds no dictionary, or a key has no value.
bool parsePropertyList(std::string_view xml, PlistDictionary& out, std::string& error);

} // namespace lark
