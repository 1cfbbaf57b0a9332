#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
    int framesPerSecond = 60;  // 0: as fast as it draws, vsync off
    // Every frame's time and draw calls, written here when the loop ends; empty: none.
    std::filesystem::path frameLog;
    // When the program started, for the frame log's time to the first frame.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    // Runs before each frame (a script feeding input); returning false ends the loop.
    std::function<bool(engine::Runtime&)> beforeFrame;
    // Told once the window draws, with the GL driver's name of its renderer.
    std::function<void(std::string_view renderer)> opened;
};

struct GlWindow;
class Mixer;

// The game's window with its renderer, mixer and sound device, run a number of frames at a
// time: a script drives the same loop as a player, between its commands.
class GameWindow {
public:
    // Logs why when it cannot open; open() then says false and run() does nothing.
    GameWindow(engine::Runtime& runtime, const WindowOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool open() const { return parts_ != nullptr; }
    // Runs `frames` frames (-1: until it ends) at the window's pace; false once the window
    // was closed or the game quit, at once on every later call.
    bool run(long frames);
    // Runs frames until `seconds` of the game's unscaled time have passed; false as run().
    bool runFor(double seconds);
    Mixer* mixer();

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period() const;
    // An unpaced window draws as fast as it can, for measuring.
    bool paced() const { return options_.framesPerSecond > 0; }
    struct Parts;
    engine::Runtime& runtime_;
    const WindowOptions& options_;
    std::unique_ptr<GlWindow> gl_;
    std::unique_ptr<Parts> parts_;
    Clock::time_point last_, deadline_;
    bool closed_ = false;
};

// Opens the 1280 x 720 window and runs the game in it until the window is closed or the
// game quits. 0 on a normal end, 1 when no window could be opened (the reason is logged).
// Without a display it opens none, unless SDL_VIDEODRIVER asks for a driver that needs none.
int runWindow(engine::Runtime& runtime, const WindowOptions& options);

}  // namespace present
