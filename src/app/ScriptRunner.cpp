/*
 * Plays a text script against a running app. runFile reads one bounded line at a time, runLine
 * splits it into a command name and an argument, and the `commands` table picks the method that
 * carries it out. A method reports failure by returning false with `reason` filled, and runFile
 * puts the file name and line number in front. Game time moves through `step` or the `wait_` hook;
 * key and type call neither, so their effect waits for frames run by a later command. `pressed_`
 * carries held buttons from a press to its release.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/Dump.h"
#include "engine/Ui.h"

namespace app {

namespace {

bool fail(std::string& reason, std::string why) {
    reason = std::move(why);
    return false;
}

std::string trim(const std::string& s) {
    // The '\r' is in the set so that lines ending in "\r\n" work too.
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

const std::string aDay = "(a day of game time)";

bool parseSeconds(const std::string& s, double& out, std::string& reason) {
    std::istringstream in(s);
    in >> out;
    // Reaching the end of the text is part of the test: "1.5" passes, while "1.5x" stops at the x
    // and is refused. An empty argument fails the read itself.
    if (!in || !in.eof() || !std::isfinite(out) || out < 0.0)
        return fail(reason, "wait needs seconds, got '" + s + "'");
    constexpr double maxSeconds = static_cast<double>(maxFrames) * App::headlessFrame;
    if (out > maxSeconds)
        return fail(reason,
                    "wait: at most " + std::to_string(std::lround(maxSeconds)) + " s " + aDay + ", got " + s);
    return true;
}

// The names the game's keys go by (engine/Input.h).
bool isKeyName(const std::string& key) {
    static const std::string named[] = {"Left",  "Right",  "Up",     "Down",
                                        "Space", "Escape", "Return", "Backspace"};
    if (std::find(std::begin(named), std::end(named), key) != std::end(named)) return true;
    if (key.size() == 1) return (key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9');
    // The key must not be empty here, which the caller checks. The digits after the first
    // character must use up the rest: "F12" gives 12 and passes, "F13" is out of range and "F1x"
    // leaves an x over.
    int f = 0;
    auto [end, ec] = std::from_chars(key.data() + 1, key.data() + key.size(), f);
    return key[0] == 'F' && ec == std::errc() && end == key.data() + key.size() && f >= 1 && f <= 12;
}

enum class LineRead { Line, End, TooLong, Failed };

// One line of at most maxLineLength bytes, without its end; nothing longer is held in memory.
LineRead nextLine(std::istream& in, std::vector<char>& buffer, std::string& line) {
    // Room for the longest line, one byte more and the closing null. A line one byte too long can
    // therefore still be read without an error, and the length check further down refuses it.
    buffer.resize(ScriptRunner::maxLineLength + 2);
    in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (in.bad()) return LineRead::Failed;
    std::size_t got = static_cast<std::size_t>(in.gcount());
    // Nothing read at the end of the file is the normal end. A last line without '\n' sets only
    // the end flag, so it is still returned as a line, and the call after it reports the end.
    if (in.fail()) return got == 0 && in.eof() ? LineRead::End : LineRead::TooLong;
    if (!in.eof()) --got;  // the '\n'
    if (got > ScriptRunner::maxLineLength) return LineRead::TooLong;
    line.assign(buffer.data(), got);
    return LineRead::Line;
}

}  // namespace

bool parseFrameCount(const std::string& text, long& out, std::string& reason) {
    // from_chars skips no spaces and reports overflow as an error. A refused number such as -5 may
    // already be in `out`, so use it only after true.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc() && end == text.data() + text.size() && out >= 0 && out <= maxFrames) return true;
    return fail(reason, "needs a whole number from 0 to " + std::to_string(maxFrames) + " " + aDay +
                            ", got '" + text + "'");
}

bool parseRaceSeed(const std::string& text, int& out, std::string& reason) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // 0 is refused because as a race seed it means new dice for each race.
    if (ec == std::errc() && end == text.data() + text.size() && out >= 1) return true;
    return fail(reason, "needs a whole number from 1 to " + std::to_string(std::numeric_limits<int>::max()) +
                            ", got '" + text + "'");
}

// Names must match exactly. A new command needs an entry here and a method with the same
// signature.
const ScriptRunner::Command ScriptRunner::commands[] = {
    {"frames", &ScriptRunner::frames},
    {"wait", &ScriptRunner::wait},
    {"click", &ScriptRunner::click},
    {"press", &ScriptRunner::press},
    {"release", &ScriptRunner::release},
    {"key", &ScriptRunner::key},
    {"type", &ScriptRunner::type},
    {"autodrive", &ScriptRunner::autodrive},
    {"seed", &ScriptRunner::seed},
    {"dump", &ScriptRunner::dump},
    {"screenshot", &ScriptRunner::screenshot},
};

// The `step_` hook, when set, takes over running the frames; otherwise they run headless.
void ScriptRunner::step(long frames) {
    if (step_)
        step_(frames);
    else
        app_.runHeadless(frames);
}

engine::Button* ScriptRunner::findButton(const std::string& name, bool needInteractable,
                                         std::string& reason) {
    engine::Runtime& rt = app_.runtime();
    // A name with a slash is compared with the full path, any other with the object's own name.
    bool byPath = name.find('/') != std::string::npos;
    bool seen = false;
    engine::Button* found = nullptr;
    rt.forEachActive([&](engine::SceneObject& o) {
        if (byPath ? o.path() != name : o.name != name) return true;
        seen = true;
        found = o.get<engine::Button>();
        // The search goes on past namesakes without a button: if a label and a button are both
        // called "Play", the button is found. `seen` keeps "no such object" apart from "no button
        // on it".
        return found == nullptr;
    });
    if (!seen) {
        reason = "no active object named " + name;
        return nullptr;
    }
    if (!found) {
        reason = name + " has no button";
        return nullptr;
    }
    if (!found->visible()) {
        reason = "button " + name + " is hidden";
        return nullptr;
    }
    if (needInteractable && !found->interactable) {
        reason = "button " + name + " is not interactable";
        return nullptr;
    }
    return found;
}

bool ScriptRunner::frames(const std::string& arg, std::string& reason) {
    long n = 0;
    // parseFrameCount leaves the command name out of its message, so it is added here;
    // parseSeconds already includes it.
    if (!parseFrameCount(arg, n, reason)) return fail(reason, "frames " + reason);
    step(n);
    return true;
}

bool ScriptRunner::wait(const std::string& arg, std::string& reason) {
    double s = 0;
    if (!parseSeconds(arg, s, reason)) return false;
    // Without the hook, "wait 0.5" becomes 30 frames of 1/60 s. Rounding to the nearest frame
    // absorbs the small error of the float division.
    if (wait_)
        wait_(s);
    else
        step(std::lround(s / App::headlessFrame));
    return true;
}

bool ScriptRunner::pushButton(engine::InputEvent::Kind kind, const std::string& name, std::string& reason) {
    using K = engine::InputEvent::Kind;
    const char* command = kind == K::Click ? "click" : kind == K::Press ? "press" : "release";
    if (name.empty()) return fail(reason, std::string(command) + " needs an object name");
    // A release skips the interactable test, so a button that was locked while held can still be
    // let go. It must still be active and visible.
    engine::Button* b = findButton(name, kind != K::Release, reason);
    if (!b) return false;
    auto held = std::find(pressed_.begin(), pressed_.end(), b->handle());
    if (kind == K::Release && held == pressed_.end())
        return fail(reason, "release " + name + ": the script has not pressed it");
    if (kind == K::Release) pressed_.erase(held);
    // A button pressed twice is listed once, so a single release clears it.
    if (kind == K::Press && held == pressed_.end()) pressed_.push_back(b->handle());
    app_.runtime().input().queue({kind, {}, {}, b->handle()});
    // Runs one frame so that the queued event can take effect before the next command looks at the
    // scene.
    step(1);
    return true;
}

bool ScriptRunner::click(const std::string& arg, std::string& reason) {
    return pushButton(engine::InputEvent::Kind::Click, arg, reason);
}
bool ScriptRunner::press(const std::string& arg, std::string& reason) {
    return pushButton(engine::InputEvent::Kind::Press, arg, reason);
}
bool ScriptRunner::release(const std::string& arg, std::string& reason) {
    return pushButton(engine::InputEvent::Kind::Release, arg, reason);
}

bool ScriptRunner::key(const std::string& arg, std::string& reason) {
    std::istringstream in(arg);
    std::string dir, key, extra;
    in >> dir >> key >> extra;
    // `extra` catches a third word, so "down A B" is refused rather than read as "down A".
    if ((dir != "down" && dir != "up") || key.empty() || !extra.empty())
        return fail(reason, "key needs 'down KEY' or 'up KEY'");
    if (!isKeyName(key))
        return fail(reason,
                    "key: unknown key '" + key +
                        "' (Left, Right, Up, Down, Space, Escape, Return, Backspace, F1 to F12, A to Z, "
                        "0 to 9)");
    if (dir == "down")
        app_.runtime().input().keyDown(key);
    else
        app_.runtime().input().keyUp(key);
    return true;
}

bool ScriptRunner::type(const std::string& arg, std::string& reason) {
    engine::Runtime& rt = app_.runtime();
    engine::TextInput* field = rt.findFirst<engine::TextInput>();
    if (!field) return fail(reason, "no active text field");
    // Replaces the whole text instead of adding to it; with no argument the field is emptied.
    field->text = arg;
    rt.focus(field);
    return true;
}

// for the races started after it; a race already running keeps its dice
bool ScriptRunner::seed(const std::string& arg, std::string& reason) {
    int value = 0;
    if (!parseRaceSeed(arg, value, reason)) return fail(reason, "seed " + reason);
    App::setRaceSeed(value);
    return true;
}

bool ScriptRunner::autodrive(const std::string& arg, std::string& reason) {
    if (arg != "on" && arg != "off") return fail(reason, "autodrive needs on or off");
    app_.runtime().settings().set("autoplay", arg == "on" ? "true" : "false");
    return true;
}

bool ScriptRunner::dump(const std::string& arg, std::string& reason) {
    if (arg.empty()) return fail(reason, "dump needs a file name");
    // The sink, when set, receives the name and the text and no file is opened here.
    if (dumpSink_) return dumpSink_(arg, dumpText(dumpState(app_.runtime())), reason);
    std::ofstream out(arg);
    if (!out) return fail(reason, "cannot write " + arg);
    out << dumpText(dumpState(app_.runtime())) << "\n";
    // Closing before the last test flushes the buffer, so a failed write, such as on a full disk,
    // is reported instead of being lost in the destructor.
    out.close();
    if (!out) return fail(reason, "cannot write " + arg);
    return true;
}

bool ScriptRunner::screenshot(const std::string& arg, std::string& reason) {
    if (arg.empty()) return fail(reason, "screenshot needs a file name");
    if (!screenshot_) return fail(reason, "screenshots are not available in this build");
    std::string err;
    if (!screenshot_(app_.runtime(), arg, err)) return fail(reason, "screenshot failed: " + err);
    return true;
}

bool ScriptRunner::runLine(const std::string& raw, std::string& reason) {
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#') return true;
    // The first space ends the name and the rest is trimmed: "type  Ann Lee " gives "type" and
    // "Ann Lee". A line without a space is all name, with an empty argument.
    auto space = line.find(' ');
    std::string name = line.substr(0, space);
    std::string arg = space == std::string::npos ? std::string() : trim(line.substr(space + 1));
    for (const Command& c : commands)
        if (name == c.name) return (this->*c.run)(arg, reason);
    return fail(reason, "unknown command '" + name + "'");
}

bool ScriptRunner::runFile(const std::filesystem::path& file, std::string& error) {
    auto at = [&](int line, const std::string& why) {
        error = file.string() + ":" + std::to_string(line) + ": " + why;
        return false;
    };
    // A pipe ends when its writer does; a device such as /dev/zero never would.
    std::error_code ec;
    auto kind = std::filesystem::status(file, ec).type();
    if (!ec && kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::fifo)
        return at(0, "is not a regular file or a pipe");
    std::ifstream in(file, std::ios::binary);
    if (!in) return at(0, "cannot be read");
    std::vector<char> buffer;
    std::string line;
    for (int number = 1;; ++number) {
        switch (nextLine(in, buffer, line)) {
            case LineRead::End:
                return true;
            case LineRead::Failed:
                return at(number, "cannot be read");
            case LineRead::TooLong:
                return at(number, "line longer than " + std::to_string(maxLineLength) + " bytes");
            case LineRead::Line:
                break;
        }
        std::string reason;
        if (!runLine(line, reason)) return at(number, reason);
        // A quit asked for during a command ends the script as a success, and the lines after it
        // are not run.
        if (app_.runtime().platform().quitRequested()) return true;
    }
}

}  // namespace app
