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
