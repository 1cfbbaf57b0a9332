#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class PlatformKind { Desktop, Android, Ios };

const char* platformName(PlatformKind kind);
[[nodiscard]] bool parsePlatform(const std::string& text, PlatformKind& out);

// Local wall-clock time with its offset from UTC.
struct LocalTime {
    std::chrono::system_clock::time_point utc;
    int offsetMinutes = 0;
};

// Device queries and actions. Everything settable, so tests can play any device.
class Platform {
public:
    PlatformKind kind = PlatformKind::Desktop;
    bool internetReachable = true;

    void vibrate() { ++vibrations_; }
    int vibrations() const { return vibrations_; }

    // Opens an address with the desktop's opener, as one argument and without a shell.
    // Headless runs only record it.
    bool openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return opened_; }
    bool launchesUrls = false;
    // False while the window is in the background or minimised.
    bool windowFocused = true;

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The device's local time: the real clock shifted by `clockShift`, or a fixed time.
    LocalTime localNow() const;
    void setFixedTime(LocalTime t) {
        fixed_ = t;
        hasFixed_ = true;
    }
    void clearFixedTime() { hasFixed_ = false; }
    std::chrono::seconds clockShift{0};

private:
    int vibrations_ = 0;
    bool quitRequested_ = false;
    std::vector<std::string> opened_;
    LocalTime fixed_;
    bool hasFixed_ = false;
};

}  // namespace engine
