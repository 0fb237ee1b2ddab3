// Outside text made fit for one log line: what is escaped and what stays, and that
// nothing that could break a line or reach the terminal as a control survives.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"

using namespace std::string_literals;

namespace {

TEST(LogText, ControlsAndStrayBytesAreShownAsEscapes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain name 1.0", "plain name 1.0"},
        {"", ""},
        {"two\nlines", "two\\nlines"},
        {"\r\t", "\\r\\t"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"nul\0in"s, "nul\\x00in"},
        {"\x7f", "\\x7f"},
        {"back\\slash", "back\\\\slash"},
        // UTF-8 letters stay; C1 controls (U+0085, U+009B) do not.
        {"婚礼 é ✓ \U0001F470", "婚礼 é ✓ \U0001F470"},
        {"\u0085\u009b\u00a0", "\\u0085\\u009b\u00a0"},
        // Not UTF-8: a lone continuation, a cut-off sequence, an overlong form, a
        // surrogate, past U+10FFFF, and the raw 8-bit escape introducer.
        {"\x80", "\\x80"},
        {"\xe5\xa9", "\\xe5\\xa9"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"\x9b" "2J", "\\x9b2J"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(lark::escapeLogText(text), shown) << shown;
    }
}

TEST(LogText, NoByteValueOnItsOwnSurvivesUnlessPrintable)
{
    for (int c = 0; c < 256; ++c) {
        const std::string shown = lark::escapeLogText(std::string(1, static_cast<char>(c)));
        for (char byte : shown) {
            const auto b = static_cast<unsigned char>(byte);
            EXPECT_TRUE(b >= 0x20 && b < 0x7f) << "byte " << c << " gave " << shown;
        }
    }
}

} // namespace
