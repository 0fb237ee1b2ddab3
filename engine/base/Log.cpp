// Log lines are kept in memory for the driver and echoed to standard error.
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
    _lines.push_back({time, std::string(text)});
    if (_echo) {
        std::fprintf(stderr, "[%.3f] %.*s\n", time, static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogLine> Logger::lines() const
{
    std::lock_guard<std::mutex> lock(logMutex());
    return _lines;
}

void Logger::clear()
{
    std::lock_guard<std::mutex> lock(logMutex());
    _lines.clear();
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
