// Script line splitting and typed argument reading.
#include "player/ScriptReader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace lark::player {

namespace {
// Turns script bytes into lines of words, and those words into typed arguments. ScriptSource::next
// pulls physical lines through readLine, lets splitScriptLine drop blank and comment lines, and
// hands out the rest with their physical line numbers. An ArgReader then walks one line's words
// with a single cursor, so a command has to ask for its arguments in the order they are written.
// Input that does not read leaves as a UsageError, and script words quoted in it pass through
// quoteWord.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
} // namespace

std::optional<ScriptLine> splitScriptLine(std::string_view text, int number)
{
    ScriptLine line;
    line.number = number;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) {
            ++i;
        }
        std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) {
            ++i;
        }
        // Trailing blanks leave start equal to i at the end of the text; the test keeps an empty
        // word from being added.
        if (i > start) {
            line.words.emplace_back(text.substr(start, i - start));
        }
    }
    // Only the first word is tested, so "#tap" is a comment while "tap 1 2 # x" keeps "#" and "x"
    // as words. Stored words are never empty, so front().front() has a character to read.
    if (line.words.empty() || line.words.front().front() == '#') {
        return std::nullopt;
    }
    return line;
}

std::string printable(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass the < 0x20
        // test; unsigned, they are 0x80 and up and go through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            // Four characters and the terminator: byte 0x1B becomes \x1b.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            shown += escape;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string quoteWord(std::string_view text)
{
    return '"' + printable(text) + '"';
}

bool ScriptSource::readLine(std::string& text)
{
    text.clear();
    std::streambuf* buffer = _in.rdbuf();
    if (buffer == nullptr || !_in.good()) {
        return false;
    }
    // Byte by byte from the stream's buffer: nothing past the end of the line is taken
    // from a pipe, and a line without an end is cut off at the limit, not collected.
    using Traits = std::char_traits<char>;
    for (bool first = true;; first = false) {
        const Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            // sbumpc works below the stream and leaves its state alone. Setting eofbit here makes
            // the good() test above end every later call.
            _in.setstate(std::ios::eofbit);
            // A last line without a newline still counts: "a" gives one line, and so does "a\n",
            // because the call after it meets the end on its first byte.
            return !first;
        }
        if (first) {
            // Counted on the first byte, so an empty line has a number, the end of the input has
            // none, and a line refused below is already the one lineNumber() names.
            ++_number;
        }
        if (c == '\n') {
            return true;
        }
        // Tested after the newline, so a line of exactly kMaxLineBytes passes; one more byte
        // throws.
        if (text.size() == kMaxLineBytes) {
            throw UsageError("the line is longer than 1 MiB (" + std::to_string(kMaxLineBytes) + " bytes)");
        }
        text.push_back(Traits::to_char_type(c));
    }
}

bool ScriptSource::next(ScriptLine& line)
{
    // Editors on some systems open a UTF-8 file with U+FEFF; it is no part of a command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::string text;
    while (readLine(text)) {
        // Left in place, the mark would become part of the first word, and a "#" behind it would
        // no longer open a comment.
        if (_number == 1 && text.starts_with(kByteOrderMark)) {
            text.erase(0, kByteOrderMark.size());
        }
        if (auto parsed = splitScriptLine(text, _number)) {
            line = std::move(*parsed);
            return true;
        }
    }
    return false;
}

std::string describePoint(const PointArg& point)
{
    if (const auto* xy = std::get_if<Vec2>(&point)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "(%g, %g)", double(xy->x), double(xy->y));
        return buffer;
    }
    return std::get<Selector>(point).text();
}

std::string scriptPoint(Vec2 at)
{
    // Nine significant digits bring any float back as itself.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g %.9g", double(at.x), double(at.y));
    return buffer;
}

std::optional<double> ArgReader::parseNumber(std::string_view text)
{
    double value = 0.0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars refuses a leading '+'; scripts may write one, but not "+-5".
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') {
            return std::nullopt;
        }
    }
    // from_chars ignores the locale, takes exponents ("1e3" is 1000) and skips no blanks.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // begin == end catches "" and a lone "+", ptr != end catches "12px", and isfinite catches
    // "inf" and "nan", which from_chars accepts.
    if (begin == end || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The reference points into the ScriptLine the reader was made from, so that line must outlive it.
const std::string& ArgReader::take(const char* what)
{
    if (atEnd()) {
        throw UsageError(std::string("missing ") + what);
    }
    return _words[_next++];
}

void ArgReader::expectEnd() const
{
    if (!atEnd()) {
        throw UsageError("unexpected " + quoteWord(_words[_next]) + " after the arguments");
    }
}

double ArgReader::number(const char* what)
{
    const std::string& text = take(what);
    auto value = parseNumber(text);
    if (!value) {
        throw UsageError(std::string(what) + " must be a number, not " + quoteWord(text));
    }
    return *value;
}

long long ArgReader::integer(const char* what, long long low, long long high)
{
    const std::string& text = take(what);
    long long value = 0;
    // Unlike parseNumber this takes no leading '+', and it stops at a '.', so "+5" and "3.0" are
    // refused. A value too big for long long comes back as an error code, not wrapped.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < low || value > high) {
        throw UsageError(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not " + quoteWord(text));
    }
    return value;
}

long long ArgReader::optionalInteger(const char* what, long long low, long long high, long long fallback)
{
    // The fallback is returned without a range check; a word that is there but does not read still
    // throws.
    return atEnd() ? fallback : integer(what, low, high);
}

PointArg ArgReader::point(const char* what)
{
    if (atEnd()) {
        throw UsageError(std::string("missing ") + what + " (X Y or a selector)");
    }
    // Only peeks: the cursor stays put, so that selector() below can take the same word. A first
    // word that reads as a number settles the choice, so "5 Play" is an error and a node named
    // "12" cannot be reached by its bare name.
    auto x = parseNumber(_words[_next]);
    if (x) {
        auto y = _next + 1 < _words.size() ? parseNumber(_words[_next + 1]) : std::nullopt;
        if (!y) {
            throw UsageError(std::string(what) + " needs two numbers X Y after " + quoteWord(_words[_next]));
        }
        // A double past the float range would make a point at infinity.
        constexpr double kLargest = std::numeric_limits<float>::max();
        if (std::fabs(*x) > kLargest || std::fabs(*y) > kLargest) {
            throw UsageError(std::string(what) + " lies out of range: " +
                             quoteWord(_words[_next] + " " + _words[_next + 1]));
        }
        _next += 2;
        return Vec2(static_cast<float>(*x), static_cast<float>(*y));
    }
    return selector(what);
}

Selector ArgReader::selector(const char* what)
{
    const std::string& text = take(what);
    auto selector = Selector::parse(text);
    if (!selector) {
        throw UsageError(std::string(what) + ": " + quoteWord(text) + " is no selector (NAME, NAME#TAG or @PICTURE)");
    }
    return *selector;
}

std::string ArgReader::word(const char* what)
{
    return take(what);
}

} // namespace lark::player
