#include "app/App.h"

#include <cstdlib>

#include "app/DemoScene.h"
#include "app/GameScenes.h"
#include "app/GameSettings.h"
#include "engine/Log.h"
#include "state/CrossScene.h"

namespace app {

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "dustline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "dustline";
    return std::filesystem::current_path() / "dustline-data";
}

// The platform this build runs on; "ads.platform" plays another one for tests.
static const char* nativePlatform() {
#if defined(__ANDROID__)
    return "android";
#elif defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
    return "ios";
#else
    return "desktop";
#endif
}

App::App(const AppOptions& options) : options_(options) {
    std::filesystem::path data = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    runtime_ = std::make_unique<engine::Runtime>(data / "prefs.sqlite");
    engine::Runtime& rt = *runtime_;

    rt.settings().setKnownKeys(gameSettingKeys());
    if (!options_.assetsDir.empty()) {
        std::string error;
        if (!rt.settings().loadFile(options_.assetsDir / "settings.json", error)) startError_ = error;
    }
    for (const auto& [key, value] : options_.settings) {
        std::string error;
        if (!rt.settings().override(key, value, error) && startError_.empty()) startError_ = "--set " + error;
    }
    if (options_.autoplay) rt.settings().set("autoplay", "true");

    std::string platform = rt.settings().getString("ads.platform", nativePlatform());
    if (!engine::parsePlatform(platform, rt.platform().kind) && startError_.empty())
        startError_ = "ads.platform: unknown platform '" + platform + "' (desktop, android or ios)";
    rt.platform().internetReachable = rt.settings().getBool("ads.online", true);
    rt.platform().launchesUrls = !options_.headless;

    state::registerStatics(rt.statics());
    std::string buildError;
    if (options_.demo) {
        rt.setBuildList(demoBuildList());
    } else {
        rt.setBuildList(gameBuildList(options_.assetsDir, buildError));
        if (!buildError.empty() && startError_.empty()) startError_ = buildError;
    }
    if (startError_.empty()) rt.loadScene(0);
}

void App::runHeadless(long frames) {
    engine::Runtime& rt = *runtime_;
    for (long i = 0; frames < 0 || i < frames; ++i) {
        if (rt.platform().quitRequested()) break;
        rt.frame(headlessFrame);
    }
}

bool App::shutdown() { return runtime_->prefs().save(); }

}  // namespace app
