#include "engine/Platform.h"

#include <time.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;
#endif

#include "engine/Log.h"

namespace engine {

const char* platformName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Android:
            return "android";
        case PlatformKind::Ios:
            return "ios";
        case PlatformKind::Desktop:
            break;
    }
    return "desktop";
}

bool parsePlatform(const std::string& text, PlatformKind& out) {
    if (text == "desktop")
        out = PlatformKind::Desktop;
    else if (text == "android")
        out = PlatformKind::Android;
    else if (text == "ios")
        out = PlatformKind::Ios;
    else
        return false;
    return true;
}

#ifdef __EMSCRIPTEN__
// In the page an address opens in a new tab.
EM_JS(void, openInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
#endif

bool Platform::openUrl(const std::string& url) {
    opened_.push_back(url);
    if (!launchesUrls) return true;
#ifdef __EMSCRIPTEN__
    openInNewTab(url.c_str());
    return true;
#else
    // posix_spawnp hands the address over as a single argv entry: no shell ever sees it.
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) {
        log::warning("Could not start xdg-open for " + url);
        return false;
    }
    // the opener ends on its own; collect it so it does not linger as a zombie
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}

LocalTime Platform::localNow() const {
    if (hasFixed_) return fixed_;
    LocalTime t;
    t.utc = std::chrono::system_clock::now() + clockShift;
    time_t secs = std::chrono::system_clock::to_time_t(t.utc);
    struct tm tmv {};
    localtime_r(&secs, &tmv);
    t.offsetMinutes = static_cast<int>(tmv.tm_gmtoff / 60);
    return t;
}

}  // namespace engine
