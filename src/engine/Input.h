#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

// Input as the frame loop sees it. The window (or a script) queues events; the frame
// applies them at its start: pointer events reach buttons and text fields, keys update
// the key state. Keys are named: "Left", "Right", "Up", "Down", "Space", "Escape",
// "Return", "Backspace", "F5", and letters and digits as themselves ("A", "7"). A gamepad
// comes as keys too: "PadUp", "PadDown", "PadLeft", "PadRight" (d-pad or left stick),
// "PadGas", "PadBrake" (the triggers), "PadA", "PadB", "PadX", "PadY", "PadStart",
// "PadBack", "PadLB", "PadRB". Axes are named too: "PadSteer" is how far the pad steers,
// -1 (full left) .. 1, from the left stick's tilt past its dead zone or the d-pad's full lock.
struct InputEvent {
    // Click, Press and Release act on `target`'s button directly (scripts, tests).
    enum class Kind {
        PointerDown,
        PointerUp,
        PointerMove,
        KeyDown,
        KeyUp,
        Text,
        Click,
        Press,
        Release,
        Axis
    };
    Kind kind;
    Vec2 point{0.0f};  // canvas coordinates
    std::string key;   // key name or typed text
    Handle target{};
    int pointer = 0;     // which finger (0: the mouse); each holds its own button
    float value = 0.0f;  // an axis's new position
};

class Input {
public:
    void queue(InputEvent e) { pending_.push_back(std::move(e)); }
    void keyDown(const std::string& key) { queue({InputEvent::Kind::KeyDown, {}, key}); }
    void keyUp(const std::string& key) { queue({InputEvent::Kind::KeyUp, {}, key}); }
    void pointerDown(Vec2 canvasPoint, int pointer = 0) {
        queue({InputEvent::Kind::PointerDown, canvasPoint, {}, {}, pointer});
    }
    void pointerUp(Vec2 canvasPoint, int pointer = 0) {
        queue({InputEvent::Kind::PointerUp, canvasPoint, {}, {}, pointer});
    }
    // The mouse moved: buttons under it show hovered. Fingers do not hover.
    void pointerMove(Vec2 canvasPoint) { queue({InputEvent::Kind::PointerMove, canvasPoint, {}, {}, 0}); }
    void typeText(const std::string& text) { queue({InputEvent::Kind::Text, {}, text}); }
    void setAxis(const std::string& name, float value) {
        queue({InputEvent::Kind::Axis, {}, name, {}, 0, value});
    }

    bool held(const std::string& key) const { return held_.count(key) != 0; }
    bool wentDown(const std::string& key) const { return down_.count(key) != 0; }
    bool wentUp(const std::string& key) const { return up_.count(key) != 0; }
    const std::set<std::string>& keysWentDown() const { return down_; }
    // An axis's position, 0 when it rests or was never moved.
    float axis(const std::string& name) const {
        auto it = axes_.find(name);
        return it == axes_.end() ? 0.0f : it->second;
    }
    // Where the mouse last was, when it has moved over the window at all.
    bool hovering() const { return hovering_; }
    Vec2 hoverPoint() const { return hover_; }

private:
    friend class Runtime;
    std::vector<InputEvent> pending_;
    std::set<std::string> held_, down_, up_;
    std::map<std::string, float> axes_;
    Vec2 hover_{0.0f};
    bool hovering_ = false;
};

}  // namespace engine
