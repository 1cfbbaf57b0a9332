#pragma once

#include <map>
#include <set>
#include <string>

union SDL_Event;

namespace engine {
class Input;
}

namespace present {

// Game controllers as the game's input: every pad that is plugged in (at start or later)
// is opened, its buttons, d-pad, left stick and triggers become the pad keys of
// engine/Input.h. A stick or trigger counts as held past about half way and lets go
// below a third, so a stick resting near the edge does not flicker. The steering axis
// follows the left stick in proportion past a small dead zone, so a worn stick that rests
// a little off centre does not steer; the d-pad steers at full lock.
class Gamepads {
public:
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Handles controller events; false for any other event.
    bool handle(const SDL_Event& e, engine::Input& input);
    int connected() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        void* controller = nullptr;
        std::set<std::string> buttons;  // pad keys held by buttons
        std::set<std::string> axes;     // pad keys held by the stick and triggers
        float stickX = 0.0f;            // past the dead zone, -1..1
        float steer() const;
    };
    void publishSteer(engine::Input& input);
    void setHeld(std::set<std::string>& from, const std::string& key, bool held, engine::Input& input);
    bool anyHolds(const std::string& key) const;
    void drop(int instance, engine::Input& input);

    std::map<int, Pad> pads_;  // by joystick instance id
    bool ownsSubsystem_ = false;
    float steer_ = 0.0f;  // as last handed to the input
};

}  // namespace present
