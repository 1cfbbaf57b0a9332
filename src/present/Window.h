#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class Runtime;
}

namespace present {

struct WindowOptions {
    std::string title = "Dustline";
    // F12 saves a screenshot here; empty: F12 does nothing.
    std::filesystem::path screenshotDir;
    // Ends the loop after this many frames; -1 runs until the window closes or the game quits.
    long maxFrames = -1;
    int framesPerSecond = 60;
    // Runs before each frame (a script feeding input); returning false ends the loop.
    std::function<bool(engine::Runtime&)> beforeFrame;
};

// Opens the 1280 x 720 window and runs the game in it until the window is closed or the
// game quits. 0 on a normal end, 1 when no window could be opened (the reason is logged).
// Without a display it opens none, unless SDL_VIDEODRIVER asks for a driver that needs none.
int runWindow(engine::Runtime& runtime, const WindowOptions& options);

}  // namespace present
