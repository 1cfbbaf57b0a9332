#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/Dump.h"
#include "engine/Ui.h"

namespace app {

namespace {

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool parseLong(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

bool parseSeconds(const std::string& s, double& out) {
    std::istringstream in(s);
    in >> out;
    return in && in.eof() && std::isfinite(out) && out >= 0.0;
}

}  // namespace

void ScriptRunner::step(long frames) { app_.runHeadless(frames); }

engine::Button* ScriptRunner::findButton(const std::string& name, bool needInteractable, std::string& reason) {
    engine::Runtime& rt = app_.runtime();
    bool byPath = name.find('/') != std::string::npos;
    bool seen = false;
    engine::Button* found = nullptr;
    rt.forEachActive([&](engine::SceneObject& o) {
        if (byPath ? o.path() != name : o.name != name) return true;
        seen = true;
        found = o.get<engine::Button>();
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

bool ScriptRunner::runLine(const std::string& raw, std::string& reason) {
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#') return true;
    auto space = line.find(' ');
    std::string cmd = line.substr(0, space);
    std::string arg = space == std::string::npos ? std::string() : trim(line.substr(space + 1));
    engine::Runtime& rt = app_.runtime();

    if (cmd == "frames") {
        long n = 0;
        if (!parseLong(arg, n)) return reason = "frames needs a whole number, got '" + arg + "'", false;
        step(n);
    } else if (cmd == "wait") {
        double s = 0;
        if (!parseSeconds(arg, s)) return reason = "wait needs seconds, got '" + arg + "'", false;
        step(std::lround(s / App::headlessFrame));
    } else if (cmd == "click" || cmd == "press" || cmd == "release") {
        if (arg.empty()) return reason = cmd + " needs an object name", false;
        engine::Button* b = findButton(arg, cmd != "release", reason);
        if (!b) return false;
        using K = engine::InputEvent::Kind;
        K kind = cmd == "click" ? K::Click : cmd == "press" ? K::Press : K::Release;
        engine::InputEvent e{kind, {}, {}, b->handle()};
        rt.input().queue(e);
        step(1);
    } else if (cmd == "key") {
        std::istringstream in(arg);
        std::string dir, key;
        in >> dir >> key;
        if ((dir != "down" && dir != "up") || key.empty())
            return reason = "key needs 'down KEY' or 'up KEY'", false;
        if (dir == "down") rt.input().keyDown(key);
        else rt.input().keyUp(key);
    } else if (cmd == "type") {
        engine::TextInput* field = rt.findFirst<engine::TextInput>();
        if (!field) return reason = "no active text field", false;
        field->text = arg;
        rt.focus(field);
    } else if (cmd == "autodrive") {
        if (arg != "on" && arg != "off") return reason = "autodrive needs on or off", false;
        rt.settings().set("autoplay", arg == "on" ? "true" : "false");
    } else if (cmd == "dump") {
        if (arg.empty()) return reason = "dump needs a file name", false;
        std::ofstream out(arg);
        if (!out) return reason = "cannot write " + arg, false;
        out << dumpState(rt).dump(2) << "\n";
        if (!out) return reason = "cannot write " + arg, false;
    } else if (cmd == "screenshot") {
        if (arg.empty()) return reason = "screenshot needs a file name", false;
        std::string err;
        if (!screenshot_) return reason = "screenshots are not available in this build", false;
        if (!screenshot_(rt, arg, err)) return reason = "screenshot failed: " + err, false;
    } else {
        return reason = "unknown command '" + cmd + "'", false;
    }
    return true;
}

bool ScriptRunner::runFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ":0: cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string reason;
        if (!runLine(line, reason)) {
            error = file.string() + ":" + std::to_string(number) + ": " + reason;
            return false;
        }
        if (app_.runtime().platform().quitRequested()) break;
    }
    return true;
}

}  // namespace app
