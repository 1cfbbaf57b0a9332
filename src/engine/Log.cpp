/*
 * Sends log lines to every live `LogCapture` and, from a chosen level up, to stderr through
 * spdlog. `info`, `warning` and `error` all go through `write`, which reads the shared capture
 * list and threshold. Captures join that list on construction and leave it on destruction. Nothing
 * here locks the list or the threshold.
 */
#include "engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Assert.h"

namespace engine {

namespace {
std::vector<LogCapture*>& captures() {
    // A function-local static is built on first use, so a capture or log call during static
    // initialisation finds it ready.
    static std::vector<LogCapture*> c;
    return c;
}
// the lowest level shown; one past Error shows none
int& consoleLeast() {
    static int least = static_cast<int>(LogLevel::Info);
    return least;
}
spdlog::logger& console() {
    static std::shared_ptr<spdlog::logger> l = [] {
        auto lg = spdlog::stderr_color_mt("dustline");
        lg->set_pattern("[%l] %v");
        return lg;
    }();
    return *l;
}
}  // namespace

namespace log {

void write(LogLevel level, std::string_view text) {
    // Captures are fed before the threshold is tested, so they also receive lines that the console
    // hides.
    for (LogCapture* c : captures()) c->lines_.push_back({level, std::string(text)});
    if (static_cast<int>(level) < consoleLeast()) return;
    switch (level) {
        case LogLevel::Info:
            // The text is passed as an argument, not as the format, so braces in it are printed as
            // they are.
            console().info("{}", text);
            break;
        case LogLevel::Warning:
            console().warn("{}", text);
            break;
        case LogLevel::Error:
            console().error("{}", text);
            break;
    }
}
void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }
void setConsoleLevel(LogLevel least) { consoleLeast() = static_cast<int>(least); }
// Quiet sets the threshold to 3, above Error's 2. Turning it off sets 0, which is Info, whatever
// `setConsoleLevel` had chosen before.
void setQuiet(bool quiet) { consoleLeast() = quiet ? static_cast<int>(LogLevel::Error) + 1 : 0; }

}  // namespace log

LogCapture::LogCapture() { captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& c = captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

int LogCapture::count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level && l.text == text; }));
}

bool LogCapture::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

void detail::checkFailed(const char* rule, const char* file, int line) {
    // straight to stderr: the log may be quiet, and the program stops here
    std::fprintf(stderr, "%s:%d: broken rule: %s\n", file, line, rule);
    std::abort();
}

}  // namespace engine
