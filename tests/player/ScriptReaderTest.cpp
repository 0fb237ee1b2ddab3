// Script lines and typed arguments: splitting, comments, numbers, points, touch ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "player/ScriptReader.h"

using namespace lark;
using namespace lark::player;

namespace {

using namespace std::string_literals;

// Checks the script reader from raw bytes up to typed arguments. splitScriptLine turns one line
// into words, ScriptSource pulls lines from a stream while counting them and limiting their
// length, and ArgReader consumes the words after the command from left to right. Blank or comment
// lines give no result, whereas malformed arguments and overlong lines throw UsageError. Argument
// tests build their ScriptLine directly through the helper below, so they do not depend on the
// splitting.
ScriptLine line(std::vector<std::string> words)
{
    return ScriptLine{1, std::move(words)};
}

// Input that never ends its line, as /dev/zero or a runaway pipe: 'x' after 'x' in
// chunks, counting what it hands out, until it gives up far past any limit.
class EndlessLine : public std::streambuf {
public:
    static constexpr std::size_t kChunk = 4096;
    // This is 16 times the 1 MiB line limit, so a reader that ignored the limit would fail the
    // test instead of hanging it.
    static constexpr std::size_t kGiveUpAfter = 16 * 1024 * 1024;
    // Grows by whole chunks as they are handed out, so it can run ahead of what the reader has
    // consumed by up to one chunk.
    std::size_t served = 0;

protected:
    // The stream calls this when its buffer is used up. Resetting the get area makes a full chunk
    // available, and the returned 'x' is only peeked at, not consumed.
    int_type underflow() override
    {
        if (served >= kGiveUpAfter) {
            return traits_type::eof();
        }
        std::fill(std::begin(_chunk), std::end(_chunk), 'x');
        setg(_chunk, _chunk, _chunk + kChunk);
        served += kChunk;
        return traits_type::to_int_type('x');
    }

private:
    char _chunk[kChunk];
};

} // namespace

TEST(ScriptLineSplit, BlankAndCommentLinesAreSkipped)
{
    for (const char* text : {"", "   ", "\t\r", "# a comment", "   #indented comment", "#"}) {
        EXPECT_FALSE(splitScriptLine(text, 1).has_value()) << '"' << text << '"';
    }
}

TEST(ScriptLineSplit, WordsSplitOnAnyBlankAndKeepTheirText)
{
    // The trailing \r counts as a blank, so a script with Windows line endings gives the same
    // words.
    auto parsed = splitScriptLine("  tap\t shuzi#3 \r", 7);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->number, 7);
    EXPECT_EQ(parsed->words, (std::vector<std::string>{"tap", "shuzi#3"}));
    // A '#' after the first word is text, not a comment.
    auto hash = splitScriptLine("find a #b", 1);
    ASSERT_TRUE(hash.has_value());
    EXPECT_EQ(hash->words, (std::vector<std::string>{"find", "a", "#b"}));
}

TEST(ScriptSource, NumbersCountEveryPhysicalLine)
{
    std::istringstream in("# head\n\nwait 1\r\n  \nframes 2\nquit");
    ScriptSource source(in);
    ScriptLine l;
    std::vector<std::pair<int, std::string>> seen;
    while (source.next(l)) {
        seen.emplace_back(l.number, l.words.front());
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{3, "wait"}, {5, "frames"}, {6, "quit"}}));
}

TEST(ScriptSource, ALineOfTheLimitReadsAndOneByteMoreIsRefusedWithItsNumber)
{
    const std::size_t limit = ScriptSource::kMaxLineBytes;
    ASSERT_EQ(limit, 1024u * 1024u);
    // "find " takes 5 bytes, so limit - 5 letters bring the line to exactly the limit. The newline
    // is not counted; the extra 'n' on the next line is the byte too many.
    const std::string atLimit = "find " + std::string(limit - 5, 'n');
    std::istringstream in("# long lines\n" + atLimit + "\n" + atLimit + "n\nwait 1\n");
    ScriptSource source(in);
    ScriptLine l;
    ASSERT_TRUE(source.next(l));
    EXPECT_EQ(l.number, 2);
    ASSERT_EQ(l.words.size(), 2u);
    EXPECT_EQ(l.words[1].size(), limit - 5);
    try {
        source.next(l);
        ADD_FAILURE() << "a line one byte past the limit was read";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), "the line is longer than 1 MiB (1048576 bytes)");
    }
    // The number already points at the refused line, so an error message can name it.
    EXPECT_EQ(source.lineNumber(), 3);
}

TEST(ScriptSource, InputThatNeverEndsALineIsReadNoFurtherThanTheLimit)
{
    EndlessLine endless;
    std::istream in(&endless);
    ScriptSource source(in);
    ScriptLine l;
    EXPECT_THROW(source.next(l), UsageError);
    EXPECT_EQ(source.lineNumber(), 1);
    // 1 MiB is 256 chunks of 4096 bytes. Seeing the byte past the limit takes one chunk more, so
    // 1052672 bytes is the most that may be handed out.
    EXPECT_LE(endless.served, ScriptSource::kMaxLineBytes + EndlessLine::kChunk);
}

TEST(ScriptSource, AByteOrderMarkOpeningTheScriptIsSkipped)
{
    using Lines = std::vector<std::pair<int, std::vector<std::string>>>;
    const std::string bom = "\xEF\xBB\xBF";
    const std::vector<std::pair<std::string, Lines>> cases = {
        {bom + "wait 1\n", {{1, {"wait", "1"}}}},
        {bom + "# a note\nwait 1\n", {{2, {"wait", "1"}}}}, // the mark does not hide a comment
        {bom + "\r\nwait 1", {{2, {"wait", "1"}}}},
        {bom, {}},
        // Only the script's first bytes are a mark; elsewhere they are text.
        {"wait 1\n" + bom + "wait 2\n", {{1, {"wait", "1"}}, {2, {bom + "wait", "2"}}}},
    };
    for (const auto& [script, expected] : cases) {
        // The script is printed with its bytes escaped, which makes an otherwise invisible mark
        // readable in a failure.
        SCOPED_TRACE(::testing::PrintToString(script));
        std::istringstream in(script);
        ScriptSource source(in);
        ScriptLine l;
        Lines seen;
        while (source.next(l)) {
            seen.emplace_back(l.number, l.words);
        }
        EXPECT_EQ(seen, expected);
    }
}

TEST(ScriptText, ControlCharactersAreShownEscapedAndTheRestAsItIs)
{
    // The s suffix keeps the bytes after an embedded zero, where a plain literal would end. 0x1f
    // and 0x7f are edges of the escaped range. A backslash is not doubled, so a typed \x41 looks
    // just like an escape in the output.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tap", "tap"},
        {"wa\0it"s, "wa\\x00it"},
        {"\0"s, "\\x00"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
        {"caf\xC3\xA9 \\x41", "caf\xC3\xA9 \\x41"}, // UTF-8 and a backslash stay
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_EQ(printable(text), shown);
        EXPECT_EQ(quoteWord(text), '"' + shown + '"');
    }
}

TEST(ArgReaderNumbers, AcceptsFiniteDecimalsOnly)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // The refusals include forms that strtod would take: inf, nan and 0x10. 1e999 is well formed
    // but overflows a double, and "1.5s" fails because the whole word must be a number.
    const Case cases[] = {
        {"0", true, 0.0},     {"1.5", true, 1.5}, {"-2", true, -2.0}, {"+3", true, 3.0}, {".5", true, 0.5},
        {"1e2", true, 100.0}, {"", false, 0},     {"abc", false, 0},  {"1.5s", false, 0}, {"inf", false, 0},
        {"nan", false, 0},    {"1e999", false, 0}, {"0x10", false, 0}, {"+", false, 0},   {"--1", false, 0},
        {"+-5", false, 0},
    };
    for (const Case& c : cases) {
        auto value = ArgReader::parseNumber(c.text);
        EXPECT_EQ(value.has_value(), c.ok) << c.text;
        if (c.ok && value) {
            EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
        }
    }
}

TEST(ArgReaderIntegers, RangeEdgesAreExact)
{
    struct Case {
        const char* text;
        bool ok;
    };
    // Range 0..10.
    const Case cases[] = {{"0", true}, {"10", true}, {"-1", false}, {"11", false}, {"1.0", false}, {"3x", false}};
    for (const Case& c : cases) {
        ScriptLine l = line({"frames", c.text});
        // Reading starts after the command word, so the integer call sees c.text. "1.0" is refused
        // although its value is whole.
        ArgReader args(l);
        if (c.ok) {
            EXPECT_NO_THROW(args.integer("N", 0, 10)) << c.text;
        } else {
            EXPECT_THROW(args.integer("N", 0, 10), UsageError) << c.text;
        }
    }
}

TEST(ArgReaderPoints, TwoNumbersAreCoordinatesElseOneSelector)
{
    // The first point uses two words and the selector one, which leaves 7 for the optional
    // integer; if the selector took it as well, the default of 10 would come back.
    ScriptLine l = line({"drag", "10", "20.5", "shuzi#2", "7"});
    ArgReader args(l);
    PointArg first = args.point("P1");
    ASSERT_TRUE(std::holds_alternative<Vec2>(first));
    EXPECT_EQ(std::get<Vec2>(first), Vec2(10.0f, 20.5f));
    PointArg second = args.point("P2");
    ASSERT_TRUE(std::holds_alternative<Selector>(second));
    EXPECT_EQ(std::get<Selector>(second).name(), "shuzi");
    EXPECT_EQ(std::get<Selector>(second).tag(), 2);
    // The number after a selector is left for the next argument.
    EXPECT_EQ(args.optionalInteger("N", 1, 100, 10), 7);
    EXPECT_NO_THROW(args.expectEnd());
}

TEST(ArgReaderPoints, MalformedPointsAreRefused)
{
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so it passes as a
    // number and fails as a coordinate. Both coordinates are tried.
    const std::vector<std::vector<std::string>> bad = {
        {"tap"},             // nothing
        {"tap", "5"},        // a lone number
        {"tap", "5", "x"},   // a number then a word
        {"tap", "@"},        // an empty picture name
        {"tap", "#3"},       // a tag without a name
        {"tap", "1e39", "0"}, // past the float range
        {"tap", "0", "-1e39"},
    };
    for (const auto& words : bad) {
        ScriptLine l = line(words);
        ArgReader args(l);
        EXPECT_THROW(args.point("P"), UsageError) << words.back();
    }
}

TEST(ArgReaderEnd, LeftoverWordsAndMissingWordsAreUsageErrors)
{
    // touchId takes the 1, and expectEnd then objects to the 2 that no argument has claimed.
    ScriptLine l = line({"cancel", "1", "2"});
    ArgReader args(l);
    EXPECT_EQ(args.touchId(), 1);
    EXPECT_THROW(args.expectEnd(), UsageError);

    ScriptLine none = line({"cancel"});
    ArgReader defaults(none);
    EXPECT_EQ(defaults.touchId(), 0); // the default finger
    EXPECT_THROW(defaults.word("KEY"), UsageError);

    ScriptLine negative = line({"up", "1", "2", "-1"});
    ArgReader touch(negative);
    // The point must be read first to use up 1 and 2; only then does touchId meet -1, which is
    // refused and not replaced by the default.
    touch.point("P");
    EXPECT_THROW(touch.touchId(), UsageError);
}
