#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/App.h"

namespace app {

// Feeds a script, one command a line, to a running game:
//   frames N | wait S | click NAME | press NAME | release NAME | key down|up KEY |
//   type TEXT | autodrive on|off | dump FILE | screenshot FILE
// Blank lines and lines starting with # are skipped. A bad line stops the run with
// "FILE:LINE: reason".
class ScriptRunner {
public:
    using Screenshot = std::function<bool(engine::Runtime&, const std::filesystem::path&, std::string&)>;
    ScriptRunner(App& app, Screenshot screenshot) : app_(app), screenshot_(std::move(screenshot)) {}

    // True when the whole script ran; otherwise `error` holds "FILE:LINE: reason".
    bool runFile(const std::filesystem::path& file, std::string& error);
    // One command; false with the reason (without file and line) when it is bad.
    bool runLine(const std::string& line, std::string& reason);

private:
    engine::Button* findButton(const std::string& name, bool needInteractable, std::string& reason);
    void step(long frames);

    App& app_;
    Screenshot screenshot_;
};

}  // namespace app
