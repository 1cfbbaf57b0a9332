#pragma once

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
    engine::Runtime& runtime() { return *runtime_; }
    const AppOptions& options() const { return options_; }
    // A problem with the set-up (a settings or data file) that stops the start; "" when fine.
    const std::string& startError() const { return startError_; }

    // Runs `frames` headless frames of 1/60 s (or until the game quits).
    void runHeadless(long frames);
    static constexpr float headlessFrame = 1.0f / 60.0f;
    // Quitting saves the store, as the game promises; false when the progress was not saved.
    [[nodiscard]] bool shutdown();

private:
    AppOptions options_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::string startError_;
};

}  // namespace app
