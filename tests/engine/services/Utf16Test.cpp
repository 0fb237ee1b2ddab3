// UTF-8 <-> UTF-16 at the exact edges of each encoding form, and what becomes of
// bytes and units that are not text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Utf16.h"

using namespace lark;
using namespace std::string_literals;

TEST(Utf16, ValidTextAtEachEncodingBoundaryRoundTrips)
{
    const std::vector<std::pair<std::string, std::u16string>> cases = {
        {"\0"s, u"\0"s},
        {"\x7F", u"\x7F"},
        {"\xC2\x80", u"\x0080"},             // smallest two-byte form
        {"\xDF\xBF", u"\x07FF"},
        {"\xE0\xA0\x80", u"\x0800"},         // smallest three-byte form
        {"\xED\x9F\xBF", u"\xD7FF"},         // just below the surrogates
        {"\xEE\x80\x80", u"\xE000"},         // just above them
        {"\xEF\xBF\xBF", u"\xFFFF"},
        {"\xF0\x90\x80\x80", u"\xD800\xDC00"}, // smallest four-byte form, U+10000
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"}, // U+10FFFF
        {"a\0\xE4\xB8\xAD\xF0\x9F\x98\x80"s, u"a\0\x4E2D\xD83D\xDE00"s},
    };
    for (const auto& [utf8, utf16] : cases) {
        SCOPED_TRACE(::testing::PrintToString(utf8));
        EXPECT_EQ(utf8ToUtf16(utf8), utf16);
        EXPECT_EQ(utf16ToUtf8(utf16), utf8);
        EXPECT_EQ(sanitizeUtf8(utf8), utf8);
    }
}

TEST(Utf16, MalformedBytesBecomeOneReplacementPerBadSequence)
{
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\x80", r},                              // a lone continuation byte
        {"\xC0\x80", r + r},                      // overlong U+0000 (modified UTF-8)
        {"\xC1\xBF", r + r},                      // overlong
        {"\xE0\x9F\xBF", r + r + r},              // overlong three-byte form
        {"\xED\xA0\x80", r + r + r},              // an encoded surrogate
        {"\xF0\x8F\xBF\xBF", r + r + r + r},      // overlong four-byte form
        {"\xF4\x90\x80\x80", r + r + r + r},      // beyond U+10FFFF
        {"\xF5\x80", r + r},
        {"\xFF", r},
        {"\xC3", r},                              // cut off at the end
        {"\xF0\x9F\x98", r},                      // cut off at the end
        {"\xE4\xB8" "A", r + "A"},                // cut off before an ASCII byte
        {"a\xC3\xA9\xC3", "a\xC3\xA9" + r},
    };
    for (const auto& [bad, clean] : cases) {
        SCOPED_TRACE(::testing::PrintToString(bad));
        EXPECT_EQ(sanitizeUtf8(bad), clean);
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(bad)), clean);
    }
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacements)
{
    const std::string r = "\xEF\xBF\xBD";
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"\xD800", r},
        {u"\xDFFF", r},
        {u"\xDC00\xD800", r + r}, // a pair in the wrong order
        {u"\xD83D" u"a", r + "a"},
        {u"\xD83D\xD83D\xDE00", r + "\xF0\x9F\x98\x80"},
    };
    for (const auto& [units, utf8] : cases) {
        EXPECT_EQ(utf16ToUtf8(units), utf8);
    }
}
