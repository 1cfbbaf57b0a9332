#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"

namespace app {

// The most frames a script line or the command line may ask for at once: a day of game time.
inline constexpr long maxFrames = 24L * 60 * 60 * 60;

// A frame count from a script or the command line, 0 to maxFrames; false with the reason.
[[nodiscard]] bool parseFrameCount(const std::string& text, long& out, std::string& reason);
// A race seed from a script or the command line, 1 to the largest int; false with the reason.
[[nodiscard]] bool parseRaceSeed(const std::string& text, int& out, std::string& reason);

// Feeds a script, one command a line, to a running game:
//   frames N | wait S | click NAME | press NAME | release NAME | key down|up KEY |
//   type TEXT | autodrive on|off | seed N | dump FILE | screenshot FILE
// Blank lines and lines starting with # are skipped. A bad line stops the run with
// "FILE:LINE: reason".
class ScriptRunner {
public:
    using Screenshot = std::function<bool(engine::Runtime&, const std::filesystem::path&, std::string&)>;
    ScriptRunner(App& app, Screenshot screenshot) : app_(app), screenshot_(std::move(screenshot)) {}

    // Where the frames a line asks for run; by default at once, headless. A browser runs them
    // on its own animation frames instead.
    void setStep(std::function<void(long frames)> step) { step_ = std::move(step); }
    // Where `wait S` runs; by default as S seconds' worth of 60 Hz frames through the step. A
    // window, whose frames come at whatever rate it draws, runs them until S seconds of game
    // time have passed instead, so the game's own delays (a level's load, a countdown) take
    // the same share of a script at any frame rate.
    void setWait(std::function<void(double seconds)> wait) { wait_ = std::move(wait); }
    // Where `dump NAME` puts the text; by default into the file NAME.
    using DumpSink =
        std::function<bool(const std::string& name, const std::string& text, std::string& reason)>;
    void setDumpSink(DumpSink sink) { dumpSink_ = std::move(sink); }

    static constexpr std::size_t maxLineLength = 64 * 1024;

    // True when the whole script ran; otherwise `error` holds "FILE:LINE: reason".
    bool runFile(const std::filesystem::path& file, std::string& error);
    // One command; false with the reason (without file and line) when it is bad.
    bool runLine(const std::string& line, std::string& reason);

private:
    using Handler = bool (ScriptRunner::*)(const std::string& arg, std::string& reason);
    struct Command {
        const char* name;
        Handler run;
    };
    static const Command commands[];

    bool frames(const std::string& arg, std::string& reason);
    bool wait(const std::string& arg, std::string& reason);
    bool click(const std::string& arg, std::string& reason);
    bool press(const std::string& arg, std::string& reason);
    bool release(const std::string& arg, std::string& reason);
    bool key(const std::string& arg, std::string& reason);
    bool type(const std::string& arg, std::string& reason);
    bool autodrive(const std::string& arg, std::string& reason);
    bool seed(const std::string& arg, std::string& reason);
    bool dump(const std::string& arg, std::string& reason);
    bool screenshot(const std::string& arg, std::string& reason);

    bool pushButton(engine::InputEvent::Kind kind, const std::string& name, std::string& reason);
    engine::Button* findButton(const std::string& name, bool needInteractable, std::string& reason);
    void step(long frames);

    App& app_;
    Screenshot screenshot_;
    std::function<void(long)> step_;
    std::function<void(double)> wait_;
    DumpSink dumpSink_;
    std::vector<engine::Handle> pressed_;  // buttons the script holds down
};

}  // namespace app
