#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);
// Lines of `least` and above go to stderr (headless runs show warnings and errors only).
void setConsoleLevel(LogLevel least);
// No line goes to stderr (tests keep the console clean); false shows every level again.
void setQuiet(bool quiet);
}  // namespace log

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every line written while it lives; for tests and the script runner.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    int count(LogLevel level, std::string_view text) const;
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    friend void log::write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace engine
