// The engine log: every line goes to standard error, and the newest lines are kept,
// with the virtual time each was written at, for whoever asks (tests, the player).
// A process that runs for days must not grow with its log, so only the last
// kKeptLines stay; a listener (the player's dumps) hears every line as it is written
// and keeps what it needs itself. Outside text is only ever passed as an argument,
// never as the format.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lark {

struct LogLine {
    double time;
    std::string text;
};

// Writes one line as it stands.
void log(std::string_view text);
// A formatted line is kept whole up to kMaxLogLineBytes; past that it is cut there (at
// the start of a UTF-8 character) and says how many bytes were left out.
inline constexpr std::size_t kMaxLogLineBytes = 64 * 1024;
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
    // Lines kept in memory: a few minutes of a busy game's log, well under a megabyte
    // of text. The oldest line goes when one more comes.
    static constexpr std::size_t kKeptLines = 4096;

    using Listener = std::function<void(const LogLine&)>;

    static Logger& getInstance();

    void write(std::string_view text);
    // The kept lines, oldest first.
    std::vector<LogLine> lines() const;
    // Empties the kept lines; listeners go on hearing.
    void clear();
    // Off in tests that flood the log on purpose.
    void setEcho(bool echo) { _echo = echo; }

    // `listener` hears every line from now on, in order, on the thread that writes it
    // and with the log held: it must not write to the log itself. The id is for
    // removeListener, after which it is never called again.
    int addListener(Listener listener);
    void removeListener(int id);

private:
    std::deque<LogLine> _lines;
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextListenerId = 1;
    bool _echo = true;
};

} // namespace lark
