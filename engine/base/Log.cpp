// Log lines are echoed to standard error, the newest kept in memory, every one handed
// to the listeners.
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/core/Director.h"

namespace lark {

namespace {
std::mutex& logMutex()
{
    static std::mutex mutex;
    return mutex;
}
} // namespace

Logger& Logger::getInstance()
{
    static Logger logger;
    return logger;
}

void Logger::write(std::string_view text)
{
    // Worker threads log too (HTTP); the clock is read without the director's help there.
    double time = Director::peekTotalTime();
    std::lock_guard<std::mutex> lock(logMutex());
    if (_lines.size() >= kKeptLines) {
        _lines.pop_front();
    }
    _lines.push_back({time, std::string(text)});
    for (const auto& entry : _listeners) {
        entry.second(_lines.back());
    }
    if (_echo) {
        std::fprintf(stderr, "[%.3f] %.*s\n", time, static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogLine> Logger::lines() const
{
    std::lock_guard<std::mutex> lock(logMutex());
    return std::vector<LogLine>(_lines.begin(), _lines.end());
}

void Logger::clear()
{
    std::lock_guard<std::mutex> lock(logMutex());
    _lines.clear();
}

int Logger::addListener(Listener listener)
{
    std::lock_guard<std::mutex> lock(logMutex());
    const int id = _nextListenerId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void Logger::removeListener(int id)
{
    std::lock_guard<std::mutex> lock(logMutex());
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(),
                                    [id](const auto& entry) { return entry.first == id; }),
                     _listeners.end());
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` (2 to 4 bytes;
// no overlong forms, no surrogates, nothing past U+10FFFF), 0 when there is none.
std::size_t utf8SequenceLength(std::string_view text, char32_t* code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, value = lead & 0x1f, least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, value = lead & 0x0f, least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (byte(i) & 0x3f);
    }
    if (value < least || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
        return 0;
    }
    *code = value;
    return length;
}

} // namespace

std::string escapeLogText(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            if (c == '\\') {
                out += '\\';
            }
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c == '\n' || c == '\r' || c == '\t') {
            out += '\\';
            out += c == '\n' ? 'n' : c == '\r' ? 'r' : 't';
            ++i;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = c >= 0x80 ? utf8SequenceLength(text.substr(i), &code) : 0;
        if (length == 0) {
            // A C0 control, DEL, or a byte that starts no UTF-8 character.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
            ++i;
        } else if (code >= 0x80 && code <= 0x9f) {
            // C1 controls: some terminals take U+009B for the start of an escape sequence.
            out += "\\u00";
            out += kHex[code >> 4];
            out += kHex[code & 0x0f];
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

void log(std::string_view text)
{
    Logger::getInstance().write(text);
}

void logf(const char* format, ...)
{
    // Most lines fit the stack buffer; a longer one (an answer's text quoted in a
    // message) is formatted again at its full length, up to the bound of a line.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        va_end(again);
        Logger::getInstance().write(std::string_view(buffer, static_cast<std::size_t>(n)));
        return;
    }
    std::string line(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(line.data(), line.size() + 1, format, again);
    va_end(again);
    if (line.size() > kMaxLogLineBytes) {
        std::size_t keep = kMaxLogLineBytes;
        while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) {
            --keep;
        }
        const std::size_t cut = line.size() - keep;
        line.resize(keep);
        line += " ... (" + std::to_string(cut) + " more bytes)";
    }
    Logger::getInstance().write(line);
}

} // namespace lark
