#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "engine/Runtime.h"

namespace app {

// The whole game set up on a runtime: settings, the store in the data folder, the build
// list, the class-level values for the dump. The window or the headless loop drives it.
class App {
public:
    explicit App(const AppOptions& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    const AppOptions& options() const { return options_; }
    // A problem with the set-up (a settings or data file, a data folder in use) that stops
    // the start; "" when fine.
    const std::string& startError() const { return startError_; }
    // The folder of the saved progress, "" when there is none.
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Where the progress is kept, or would be if the folder could be used; "" without one.
    std::filesystem::path storeFile() const {
        return dataDir_.empty() ? dataDir_ : dataDir_ / "prefs.sqlite";
    }

    // Runs `frames` headless frames of 1/60 s (or until the game quits or a stop signal
    // arrives).
    void runHeadless(long frames);
    static constexpr float headlessFrame = 1.0f / 60.0f;
    // Graphics quality 0 low, 1 medium, 2 high, from now on and in later runs.
    void setQuality(int level);
    // The computer drivers' dice for every race started from now on, so that a race can be
    // driven again exactly (1 or more); 0 draws new dice for each race.
    static void setRaceSeed(int seed);
    // On a first start, the quality that holds the frame rate on this machine's renderer:
    // low on a software rasteriser, medium on a graphics card. A chosen quality stays.
    void chooseFirstQuality(bool softwareRasteriser);
    // Quitting saves the store, as the game promises; false when the progress was not saved.
    [[nodiscard]] bool shutdown();

    // SIGTERM, SIGINT and SIGHUP end the run at the end of the frame, through the normal
    // shutdown, so the progress is saved; a second one ends it at once.
    static void installStopSignals();
    // The signal that asked the run to stop, 0 while none has.
    static int stopSignal();

private:
    // The runtime on the store in the data folder, or on one in memory when the folder
    // cannot be used (told to the player) or is in use (`startError_`).
    std::unique_ptr<engine::Runtime> runtimeOnDataDir();
    // Takes the data folder for this run; false with `startError_` set when another
    // instance holds it.
    bool lockDataDir();

    AppOptions options_;
    std::filesystem::path dataDir_;
    int lockFd_ = -1;
    std::unique_ptr<engine::Runtime> runtime_;
    std::string startError_;
};

// The app's own component types (the demo scene's are listed beside it).
void registerAppComponents(engine::Registry& registry);

}  // namespace app
