// Fuzz target: driver scripts, read line by line as the player reads them, each
// command's arguments then taken as numbers, whole numbers, touch ids, points,
// selectors or words in an order the command word spells out. Whatever the text, a
// reader either hands out what a plain reading finds or throws UsageError.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <variant>

#include "fuzz/FuzzSupport.h"
#include "player/ScriptReader.h"

namespace {

using lark::player::ArgReader;
using lark::player::ScriptLine;
using lark::player::UsageError;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// What strtod makes of a word the reader took as a number; the two must agree.
double plainNumber(const std::string& word)
{
    return std::strtod(word.c_str(), nullptr);
}

void checkNumber(const std::string& word, double value)
{
    LARK_FUZZ_CHECK(std::isfinite(value), "a number that is not finite");
    LARK_FUZZ_CHECK(value == plainNumber(word), "a number read differently from strtod");
}

void checkWhole(const std::string& word, long long value, long long low, long long high)
{
    LARK_FUZZ_CHECK(value >= low && value <= high, "a whole number outside its range");
    errno = 0;
    char* end = nullptr;
    const long long plain = std::strtoll(word.c_str(), &end, 10);
    LARK_FUZZ_CHECK(errno == 0 && *end == '\0' && plain == value, "a whole number read differently from strtoll");
}

// Reads the line's arguments; which reading comes next is spelt by the command word.
void readArguments(const ScriptLine& line)
{
    const std::string& command = line.words[0];
    ArgReader args(line);
    std::size_t next = 1;
    for (std::size_t step = 0; step < 16 && !args.atEnd(); ++step) {
        const std::string& word = line.words[next];
        try {
            switch (static_cast<unsigned char>(command[step % command.size()]) % 7) {
            case 0:
                checkNumber(word, args.number("number"));
                next += 1;
                break;
            case 1:
                checkWhole(word, args.integer("count", -5, 1000), -5, 1000);
                next += 1;
                break;
            case 2:
                checkWhole(word, args.touchId(), 0, 2147483647);
                next += 1;
                break;
            case 3: {
                const lark::player::PointArg point = args.point("point");
                if (const auto* xy = std::get_if<lark::Vec2>(&point)) {
                    LARK_FUZZ_CHECK(std::isfinite(xy->x) && std::isfinite(xy->y), "a point off to infinity");
                    LARK_FUZZ_CHECK(static_cast<float>(plainNumber(word)) == xy->x &&
                                        static_cast<float>(plainNumber(line.words[next + 1])) == xy->y,
                                    "a point read differently from its two numbers");
                    next += 2;
                } else {
                    LARK_FUZZ_CHECK(std::get<lark::player::Selector>(point).text() == word,
                                    "a selector point does not keep its text");
                    next += 1;
                }
                LARK_FUZZ_CHECK(!lark::player::describePoint(point).empty(), "a point that describes as nothing");
                break;
            }
            case 4:
                LARK_FUZZ_CHECK(args.selector("selector").text() == word, "a selector does not keep its text");
                next += 1;
                break;
            case 5:
                LARK_FUZZ_CHECK(args.word("word") == word, "a word came back changed");
                next += 1;
                break;
            default:
                args.expectEnd();
                return;
            }
        } catch (const UsageError& e) {
            LARK_FUZZ_CHECK(e.what()[0] != '\0', "a usage error that says nothing");
            return; // a command stops at its first bad argument
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    lark::fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int lineCount = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || i + 1 == text.size()) {
            ++lineCount;
        }
    }
    std::istringstream in(text);
    lark::player::ScriptSource source(in);
    ScriptLine line;
    int lastNumber = 0;
    while (source.next(line)) {
        LARK_FUZZ_CHECK(line.number > lastNumber && line.number <= lineCount, "line numbers out of step with the text");
        lastNumber = line.number;
        LARK_FUZZ_CHECK(!line.words.empty() && line.words[0][0] != '#', "a blank or comment line was handed out");
        std::string joined;
        for (const std::string& word : line.words) {
            LARK_FUZZ_CHECK(!word.empty(), "an empty word");
            for (char c : word) {
                LARK_FUZZ_CHECK(!isBlank(c) && c != '\n', "a word with a blank inside");
            }
            joined += joined.empty() ? word : " " + word;
        }
        // Words joined by single spaces split into the same words.
        const auto again = lark::player::splitScriptLine(joined, line.number);
        LARK_FUZZ_CHECK(again && again->words == line.words, "splitting is not stable");
        readArguments(line);
    }
    lark::fuzz::endInput();
    return 0;
}
