#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ScriptRunner.h"

namespace web {

// A script of the data file run on the page's animation frames: its lines run in order, and
// the frames a line asks for run as fixed 1/60 s game frames, a few per animation frame, so
// a run gives the same result at any frame rate of the browser. `screenshot NAME` writes the
// frame of that moment to /shots/NAME.png in the page's memory.
class PageScript {
public:
    using DumpOut = std::function<void(const std::string& name, const std::string& text)>;
    // The script scripts/NAME.txt; null with the reason when NAME is not one of them. NAME is
    // letters, digits, '-' and '_' only, so it can never reach outside that folder.
    static std::unique_ptr<PageScript> load(app::App& app, const std::string& name, DumpOut dumpOut,
                                            std::string& error);
    static bool validName(const std::string& name);
    // A script the page hands over line by line (tests drive a running game so).
    static std::unique_ptr<PageScript> empty(app::App& app, DumpOut dumpOut);
    // Runs after the lines before it.
    void append(const std::string& line);

    // Runs the next lines, or the next frames owed.
    void advance();
    bool finished() const { return finished_; }
    // "NAME.txt:LINE: reason" when a line was bad; "" otherwise.
    const std::string& error() const { return error_; }

    static constexpr long framesPerAdvance = 8;

private:
    PageScript(app::App& app, std::string name, std::vector<std::string> lines, DumpOut dumpOut);

    app::App& app_;
    std::string name_;  // "" for the page's lines
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    long owed_ = 0;
    bool finished_ = false;
    std::string error_;
    app::ScriptRunner runner_;
};

}  // namespace web
