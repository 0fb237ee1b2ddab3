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

void log(std::string_view text)
{
    Logger::getInstance().write(text);
}

void logf(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) {
        return;
    }
    Logger::getInstance().write(std::string_view(buffer, std::min<std::size_t>(n, sizeof buffer - 1)));
}

} // namespace lark
