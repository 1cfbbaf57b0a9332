/*
 * Runs script lines against the game, spread over calls to advance. Lines come from a file through
 * load or one by one through append. A line that asks for frames only adds to owed_ through the
 * runner's step callback; advance then runs those frames in batches before it goes on to the next
 * line. A failing line sets the error and ends the script.
 */
#include "web/PageScript.h"

#include <algorithm>
#include <fstream>

#include "present/web/WebWindow.h"

namespace web {

namespace {

// `screenshot NAME` draws the picture into the page's memory as /shots/NAME.png, where the
// page's own script reads it.
bool pageScreenshot(engine::Runtime& runtime, const std::filesystem::path& name, std::string& error) {
    if (!PageScript::validName(name.string())) {
        error = "'" + name.string() + "' is not a picture name (letters, digits, - and _)";
        return false;
    }
    return present::saveWebScreenshot(runtime, "/shots/" + name.string() + ".png", error);
}

}  // namespace

bool PageScript::validName(const std::string& name) {
    // Explicit ranges keep the answer independent of the locale. Dots and slashes fail, which
    // matters because the name becomes part of a path.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

std::unique_ptr<PageScript> PageScript::load(app::App& app, const std::string& name, DumpOut dumpOut,
                                             std::string& error) {
    if (!validName(name)) {
        error = "script: '" + name + "' is not a script name (letters, digits, - and _)";
        return nullptr;
    }
    std::ifstream in("/scripts/" + name + ".txt");
    if (!in) {
        error = "script: no script named " + name;
        return nullptr;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.size() > app::ScriptRunner::maxLineLength) {
            error = name + ".txt:" + std::to_string(lines.size() + 1) + ": line longer than " +
                    std::to_string(app::ScriptRunner::maxLineLength) + " bytes";
            return nullptr;
        }
        lines.push_back(std::move(line));
    }
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<PageScript>(new PageScript(app, name, std::move(lines), std::move(dumpOut)));
}

std::unique_ptr<PageScript> PageScript::empty(app::App& app, DumpOut dumpOut) {
    return std::unique_ptr<PageScript>(new PageScript(app, "", {}, std::move(dumpOut)));
}

void PageScript::append(const std::string& line) {
    // Cuts an overlong line, where load refuses the whole script.
    lines_.push_back(line.substr(0, app::ScriptRunner::maxLineLength));
    finished_ = false;
}

PageScript::PageScript(app::App& app, std::string name, std::vector<std::string> lines, DumpOut dumpOut)
    : app_(app), name_(std::move(name)), lines_(std::move(lines)), runner_(app, pageScreenshot) {
    // The callback holds this, so the object must stay at its address; the factories hand it out
    // by pointer.
    runner_.setStep([this](long frames) { owed_ += frames; });
    runner_.setDumpSink(
        [out = std::move(dumpOut)](const std::string& dumpName, const std::string& text, std::string&) {
            out(dumpName, text);
            return true;
        });
}

void PageScript::advance() {
    engine::Runtime& rt = app_.runtime();
    // Stops as soon as frames are owed, so the next line sees the game after them.
    while (owed_ == 0 && next_ < lines_.size() && !rt.platform().quitRequested()) {
        std::string reason;
        if (!runner_.runLine(lines_[next_], reason)) {
            error_ =
                (name_.empty() ? "page" : name_ + ".txt") + ":" + std::to_string(next_ + 1) + ": " + reason;
            // next_ stays on the failing line, so lines after it do not run.
            finished_ = true;
            return;
        }
        ++next_;
    }
    // With 20 frames owed, three calls run 8, 8 and 4.
    long now = std::min(owed_, framesPerAdvance);
    app_.runHeadless(now);
    owed_ -= now;
    finished_ = owed_ == 0 && (next_ == lines_.size() || rt.platform().quitRequested());
}

}  // namespace web
