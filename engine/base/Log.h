// The engine log: every line goes to standard error and is kept, with the virtual
// time it was written at, for the player's `log` dump. Outside text is only ever
// passed as an argument, never as the format.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lark {

struct LogLine {
    double time;
    std::string text;
};

// Writes one line as it stands.
void log(std::string_view text);
// printf-style; the format must be a literal of ours.
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Text from outside (a web answer, an address, a library's error message) made fit to
// stand inside one log line: control characters are shown as escapes ("\n", "\r",
// "\t", "\x1b", C1 controls as "\u0085"), bytes that are not UTF-8 as "\xNN", and
// the backslash doubled, so the text can neither break the line, drive the terminal
// nor pass for an escape; everything else, UTF-8 letters included, stays as it is.
std::string escapeLogText(std::string_view text);

class Logger {
public:
    static Logger& getInstance();

    void write(std::string_view text);
    std::vector<LogLine> lines() const;
    void clear();
    // Off in tests that flood the log on purpose.
    void setEcho(bool echo) { _echo = echo; }

private:
    std::vector<LogLine> _lines;
    bool _echo = true;
};

} // namespace lark
