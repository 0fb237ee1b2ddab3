// Driver script text: splitting a line into words, and reading a command's
// arguments as typed values (numbers, touch ids, points, selectors). A malformed
// argument throws UsageError; the driver reports it with the line and stops.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Geometry.h"
#include "player/Selector.h"

namespace lark::player {

// The script line does not read as its command wants. The driver stops with status 2
// for a command word it does not know and with status 1 for arguments that do not read.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command cannot act (exit status 1).
class CommandFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptLine {
    int number = 0;                 // 1-based, counting blank and comment lines
    std::vector<std::string> words; // words[0] is the command
};

// Null for a blank line or one whose first non-blank character is '#'. Words are
// separated by spaces, tabs and a stray carriage return.
std::optional<ScriptLine> splitScriptLine(std::string_view text, int number);

// A script word as a message shows it: control characters (a NUL, an escape) as
// \xHH, so that the message is neither cut short at a NUL nor sends the terminal codes.
std::string printable(std::string_view text);
// The same in double quotes.
std::string quoteWord(std::string_view text);

// Hands out the script's command lines one by one as they are read, so that a script
// on standard input can be answered line by line. A UTF-8 byte-order mark opening the
// script is skipped.
class ScriptSource {
public:
    // Longest line, without its end of line: input that never ends a line (a device
    // that streams zeros, a pipe gone wild) stops here instead of filling the memory.
    static constexpr std::size_t kMaxLineBytes = 1024 * 1024;

    explicit ScriptSource(std::istream& in) : _in(in) {}
    // False at the end of the input. Throws UsageError for a line longer than
    // kMaxLineBytes, having read no more of it than one byte past the limit.
    bool next(ScriptLine& line);
    // The number of the last line read: the one a line handed out or refused has.
    int lineNumber() const { return _number; }

private:
    // The next physical line into `text`; false at the end of the input.
    bool readLine(std::string& text);

    std::istream& _in;
    int _number = 0;
};

// A point argument: two numbers, or a selector resolved when the command runs.
using PointArg = std::variant<Vec2, Selector>;

std::string describePoint(const PointArg& point);
// "X Y" as a script line writes a point, to read back as the very same floats.
std::string scriptPoint(Vec2 at);

// Reads the words after the command, left to right.
class ArgReader {
public:
    explicit ArgReader(const ScriptLine& line) : _words(line.words), _next(1) {}

    bool atEnd() const { return _next >= _words.size(); }
    // Throws unless every word was read.
    void expectEnd() const;

    // A finite decimal number.
    double number(const char* what);
    // A whole number within [low, high].
    long long integer(const char* what, long long low, long long high);
    // The same, or `fallback` when no words are left.
    long long optionalInteger(const char* what, long long low, long long high, long long fallback);
    // A touch id: a whole number from 0.
    int touchId() { return static_cast<int>(optionalInteger("touch id", 0, 2147483647, 0)); }
    // "X Y" when the next two words are numbers, else one selector word.
    PointArg point(const char* what);
    Selector selector(const char* what);
    std::string word(const char* what);

    // Whether a word parses as a finite number.
    static std::optional<double> parseNumber(std::string_view text);

private:
    const std::string& take(const char* what);

    const std::vector<std::string>& _words;
    std::size_t _next;
};

} // namespace lark::player
