/*
 * Brings the game up, runs it without a window if asked, and takes it down. The constructor finds
 * and locks the data folder before the store is opened, then applies settings, platform and
 * options, and loads the first scene last. The first problem met is kept in startError_, and no
 * scene is loaded once it is set. Stop signals only set a flag, which the headless loop polls
 * between frames.
 */
#include "app/App.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "app/Components.h"
#include "app/DemoScene.h"
#include "app/FpsCounter.h"
#include "app/GameScenes.h"
#include "app/GameSettings.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "state/Options.h"

namespace app {

namespace {

// A path from the environment; relative ones are ignored, as the XDG rules ask.
std::filesystem::path absoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty count the same and give an empty path without a warning.
    if (!value || !*value) return {};
    std::filesystem::path p(value);
    if (p.is_absolute()) return p;
    engine::log::warning(std::string(name) + " is not an absolute path ('" + value + "'); it is ignored");
    return {};
}

// A signal handler may do very little; writing a volatile sig_atomic_t is among the things the
// language allows it.
volatile std::sig_atomic_t stopSignal_ = 0;

void onStopSignal(int signal) { stopSignal_ = signal; }

// Keeps the player told, on every screen, while progress is not being saved.
class SaveNotice : public engine::ComponentOf<SaveNotice> {
public:
    static void describe(engine::Describe<SaveNotice>& d) { d.name("SaveNotice"); }
    void onUpdate() override {
        if (auto* label = get<engine::TextLabel>()) label->text = runtime().prefs().notice();
    }
};

void addSaveNotice(engine::Runtime& rt) {
    engine::SceneObject& o = rt.persistentScene().create("SaveNotice");
    auto& rect = o.add<engine::UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = engine::Vec2(0.5f, 1.0f);
    rect.position = engine::Vec2(0.0f, -6.0f);
    rect.size = engine::Vec2(900.0f, 26.0f);
    auto& label = o.add<engine::TextLabel>();
    label.fontSize = 18.0f;
    label.color = engine::Vec4(1.0f, 0.78f, 0.3f, 1.0f);
    // Filled in at once, so the notice does not have to wait for its first update.
    label.text = rt.prefs().notice();
    o.add<SaveNotice>();
}

}  // namespace

void registerAppComponents(engine::Registry& registry) {
    registry.add<SaveNotice>();
    registry.add<FpsCounter>();
}

// With XDG_DATA_HOME=/data this gives /data/dustline; without it, HOME=/srv/p gives
// /srv/p/.local/share/dustline. The working folder is the last resort, and an empty path means
// that even this could not be read.
std::filesystem::path defaultDataDir() {
    if (auto xdg = absoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "dustline";
    if (auto home = absoluteFromEnv("HOME"); !home.empty()) return home / ".local" / "share" / "dustline";
    std::error_code ec;
    auto here = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path() : here / "dustline-data";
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

// Returns a runtime in every case, even when the folder is unusable or held by another instance,
// so the constructor can go on or stop without a null check.
std::unique_ptr<engine::Runtime> App::runtimeOnDataDir() {
    dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    std::string problem;
    std::error_code made, found;
    if (dataDir_.empty()) {
        problem =
            "there is no folder for it: HOME and XDG_DATA_HOME are unset and the working folder is gone "
            "(--data-dir names one)";
    } else if (std::filesystem::create_directories(dataDir_, made);
               !std::filesystem::is_directory(dataDir_, found)) {
        // What counts is whether a folder is there afterwards. The message prefers the error from
        // making it, then the one from looking, and uses not_a_directory when neither call
        // reported one.
        problem = "the data folder " + dataDir_.string() + " cannot be made (" +
                  (made    ? made
                   : found ? found
                           : std::make_error_code(std::errc::not_a_directory))
                      .message() +
                  ")";
    }
    if (!problem.empty()) {
        engine::log::error("Progress will not be saved: " + problem);
        auto rt = std::make_unique<engine::Runtime>();
        rt->prefs().runWithoutSaving("No folder for saved progress: nothing from this session will be saved");
        return rt;
    }
    // The lock comes before the store is opened, so a second instance never touches the file. The
    // runtime returned here has no store behind it.
    if (!lockDataDir()) return std::make_unique<engine::Runtime>();
    return std::make_unique<engine::Runtime>(storeFile());
}

App::App(const AppOptions& options) : options_(options) {
    runtime_ = runtimeOnDataDir();
    if (!startError_.empty()) return;  // another instance holds the folder
    engine::Runtime& rt = *runtime_;
    addSaveNotice(rt);

    rt.settings().setKnownKeys(gameSettingKeys());
    if (!options_.assetsDir.empty()) {
        std::string error;
        if (!rt.settings().loadFile(options_.assetsDir / "settings.json", error)) startError_ = error;
    }
    for (const auto& [key, value] : options_.settings) {
        std::string error;
        // The override stands first in the condition, so the remaining options are still applied
        // after an error, while only the first message is kept.
        if (!rt.settings().override(key, value, error) && startError_.empty()) startError_ = "--set " + error;
    }
    if (options_.autoplay) rt.settings().set("autoplay", "true");
    // Zero means that no seed was asked for and leaves the race's own value alone.
    if (options_.raceSeed != 0) setRaceSeed(options_.raceSeed);
    rt.renderSettings().effects = rt.settings().getBool("effects", true);

    std::string platform = rt.settings().getString("ads.platform", nativePlatform());
    if (!engine::parsePlatform(platform, rt.platform().kind) && startError_.empty())
        startError_ = "ads.platform: unknown platform '" + platform + "' (desktop, android or ios)";
    rt.platform().internetReachable = rt.settings().getBool("ads.online", true);
    rt.platform().launchesUrls = !options_.headless;

    registerComponents(rt.components());
    // Medium until a first start in a window chooses for its renderer (chooseFirstQuality).
    rt.renderSettings().qualityLevel = rt.prefs().has(state::keys::GraphicsQuality)
                                           ? std::clamp(rt.prefs().getInt(state::keys::GraphicsQuality), 0, 2)
                                           : 1;
    std::string buildError;
    if (options_.demo) {
        rt.setBuildList(demoBuildList());
    } else {
        rt.setBuildList(gameBuildList(options_.assetsDir, buildError));
        if (!buildError.empty() && startError_.empty()) startError_ = buildError;
    }
    state::options::apply(rt);
    state::options::restoreWindow(rt);
    // without a window the screen is the window the game would open; a window sets its own
    rt.setScreenSize(rt.renderSettings().width, rt.renderSettings().height);
    // Components read settings and platform as they are created, as AdsCallerManager does in
    // onCreate, so both must be in place before the first scene loads.
    if (startError_.empty()) rt.loadScene(0);
    if (options_.fps) addFpsCounter(rt);
}

App::~App() {
    runtime_.reset();  // the store is closed before the folder is let go
    // Closing the descriptor lets go of the lock; it is -1 when no lock file could be opened.
    if (lockFd_ >= 0) ::close(lockFd_);
}

// Returns false only when another process holds the lock, with startError_ set; other failures let
// the game run on. The lock belongs to the open file and not to the file's existence, so a lock
// file left by a crash does not block the next start.
bool App::lockDataDir() {
    const std::filesystem::path file = dataDir_ / "dustline.lock";
    // not inherited by the programs the game starts (a browser), which would keep holding it
    lockFd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file that cannot be written can still be locked through a read-only descriptor;
    // noting the process number then fails, which is accepted.
    if (lockFd_ < 0) lockFd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // A folder where not even the lock can be made is one where the store cannot write
    // either, so no second instance can lose this one's progress there.
    if (lockFd_ < 0) return true;
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
        // the number is only for the message a second instance shows
        std::string pid = std::to_string(::getpid()) + "\n";
        // Emptied first, because 12 written over 98765 would otherwise leave the digits 65 on a
        // second line.
        bool noted = ::ftruncate(lockFd_, 0) == 0 && ::pwrite(lockFd_, pid.data(), pid.size(), 0) > 0;
        (void)noted;
        return true;
    }
    // Saved at once, since the pread and close below may change errno.
    int error = errno;
    char holder[32] = {};
    ssize_t n = ::pread(lockFd_, holder, sizeof holder - 1, 0);
    // The holder may not have written its number yet; the message then leaves the process out.
    std::string who = n > 0 ? std::string(holder, static_cast<std::size_t>(n)) : std::string();
    while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
    ::close(lockFd_);
    lockFd_ = -1;
    if (error == EWOULDBLOCK) {
        startError_ = "Dustline is already running on the data folder " + dataDir_.string() +
                      (who.empty() ? "" : " (process " + who + ")") +
                      "; close it first, or give this one another folder with --data-dir";
        return false;
    }
    engine::log::warning("The data folder " + dataDir_.string() + " cannot be locked (" +
                         std::strerror(error) + "); a second Dustline on it would not be kept off");
    return true;
}

void App::installStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // The handler is dropped after its first use, so a second signal of the same kind ends a game
    // that hangs while stopping.
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int App::stopSignal() { return stopSignal_; }

void App::runHeadless(long frames) {
    engine::Runtime& rt = *runtime_;
    // A negative count runs until the game quits, and 0 runs no frame.
    for (long i = 0; frames < 0 || i < frames; ++i) {
        // the script runner stops too, as when the game quits
        if (stopSignal_) rt.platform().quit();
        if (rt.platform().quitRequested()) break;
        rt.frame(headlessFrame);
    }
}

void App::setRaceSeed(int seed) { state::Race::seed = seed; }

void App::setQuality(int level) {
    // The same range as the constructor's: 5 becomes 2 and -1 becomes 0.
    level = std::clamp(level, 0, 2);
    runtime_->renderSettings().qualityLevel = level;
    runtime_->prefs().setInt(state::keys::GraphicsQuality, level);
    // kept for later runs; the game runs on at this quality either way
    if (!runtime_->prefs().save()) engine::log::warning("The graphics quality is not saved for later runs");
}

void App::chooseFirstQuality(bool softwareRasteriser) {
    // setQuality stores the key, so this choice is made once and a level picked by the player is
    // never replaced here.
    if (runtime_->prefs().has(state::keys::GraphicsQuality)) return;
    setQuality(softwareRasteriser ? 0 : 1);
}

bool App::shutdown() {
    // A headless run has no window of its own, so it leaves the remembered one alone. Remembering
    // comes before the save so that it is written with the rest.
    if (!options_.headless) state::options::rememberWindow(*runtime_);
    return runtime_->prefs().save();
}

}  // namespace app
