/*
 * Turns SDL controller events into named key presses and one steering axis on engine::Input.
 * Device events open or drop a pad; button and motion events go through setHeld(), which records
 * the key in that pad's sets and reports only changes in what the pads hold together. The steering
 * value is worked out from those same sets and stickX, so publishSteer() has to run after they are
 * updated. Button and motion events from a pad that is not in the map are consumed without effect.
 */
#include "present/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Log.h"

namespace present {

namespace {

// Raw axis units. Between the two limits a key keeps its state: 12000 holds a pressed key down but
// does not press a released one.
constexpr int pressAt = 16384;    // half way
constexpr int releaseAt = 10922;  // a third
constexpr float deadZone = 0.1f;  // of the stick's travel

// A raw stick position as a share of the travel past the dead zone, so steering starts
// from nothing at its edge and reaches full lock at the stop.
float pastDeadZone(int raw) {
    // SDL's axis reaches -32768, which would come out slightly below -1 without the clamp.
    float x = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    // Rescaled so the output does not jump at the edge: a reading of 0.55 gives (0.55 - 0.1) / 0.9
    // = 0.5.
    float past = std::max(0.0f, std::abs(x) - deadZone) / (1.0f - deadZone);
    return std::copysign(past, x);
}

const char* buttonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "PadA";
        case SDL_CONTROLLER_BUTTON_B:
            return "PadB";
        case SDL_CONTROLLER_BUTTON_X:
            return "PadX";
        case SDL_CONTROLLER_BUTTON_Y:
            return "PadY";
        case SDL_CONTROLLER_BUTTON_START:
            return "PadStart";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "PadBack";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "PadLB";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "PadRB";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "PadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "PadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "PadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "PadRight";
        default:
            // Null tells handle() that the button has no pad key.
            return nullptr;
    }
}

}  // namespace

Gamepads::Gamepads() {
    // Only a subsystem started here is shut down by the destructor; one already running is left to
    // whoever started it.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            engine::log::warning(std::string("No gamepads: ") + SDL_GetError());
        else
            ownsSubsystem_ = true;
    }
}

Gamepads::~Gamepads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::anyHolds(const std::string& key) const {
    for (const auto& [id, pad] : pads_)
        if (pad.buttons.count(key) || pad.axes.count(key)) return true;
    return false;
}

// `from` must be a set inside pads_, or anyHolds() would not see the change. With PadLeft held by
// both d-pad and stick, letting go of one sends nothing; letting go of the second sends the key
// up.
void Gamepads::setHeld(std::set<std::string>& from, const std::string& key, bool held, engine::Input& input) {
    if (held == (from.count(key) != 0)) return;
    bool before = anyHolds(key);
    if (held)
        from.insert(key);
    else
        from.erase(key);
    bool after = anyHolds(key);
    if (after && !before) input.keyDown(key);
    if (before && !after) input.keyUp(key);
}

float Gamepads::Pad::steer() const {
    // Left and right pressed together cancel to 0, and then the stick decides.
    float dpad = (buttons.count("PadRight") ? 1.0f : 0.0f) - (buttons.count("PadLeft") ? 1.0f : 0.0f);
    return dpad != 0.0f ? dpad : stickX;
}

void Gamepads::publishSteer(engine::Input& input) {
    // with two pads in hand, the one steering harder has it
    float steer = 0.0f;
    for (const auto& [id, pad] : pads_)
        if (std::abs(pad.steer()) > std::abs(steer)) steer = pad.steer();
    if (steer == steer_) return;
    steer_ = steer;
    input.setAxis("PadSteer", steer);
}

void Gamepads::drop(int instance, engine::Input& input) {
    auto it = pads_.find(instance);
    if (it == pads_.end()) return;
    // a pad pulled out mid-turn lets go of everything it held
    Pad& pad = it->second;
    for (auto* held : {&pad.buttons, &pad.axes}) {
        // A copy, because setHeld() erases from the set being released. The pad must still be in
        // pads_ here, or anyHolds() would find no change to report.
        std::set<std::string> keys = *held;
        for (const std::string& k : keys) setHeld(*held, k, false, input);
    }
    SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    pads_.erase(it);
    // After the erase, so steering falls to the remaining pads, or to 0 when none is left.
    publishSteer(input);
    engine::log::info("Gamepad removed");
}

bool Gamepads::handle(const SDL_Event& e, engine::Input& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // For an added device `which` is a device index, while the other events carry the
            // instance id that keys pads_.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                engine::log::warning(std::string("Gamepad not opened: ") + SDL_GetError());
                return true;
            }
            int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads_.count(id)) {
                // Opening an open controller again adds a reference, and this close gives it back.
                SDL_GameControllerClose(c);  // already open
                return true;
            }
            pads_[id].controller = c;
            const char* name = SDL_GameControllerName(c);
            engine::log::info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            drop(e.cdevice.which, input);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = pads_.find(e.cbutton.which);
            const char* key = buttonKey(e.cbutton.button);
            if (it != pads_.end() && key) {
                setHeld(it->second.buttons, key, e.type == SDL_CONTROLLERBUTTONDOWN, input);
                publishSteer(input);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(e.caxis.which);
            if (it == pads_.end()) return true;
            Pad& pad = it->second;
            int v = e.caxis.value;
            auto axis = [&](const char* key, int amount) {
                // The limit depends on the key's present state, so it is read before setHeld()
                // changes it.
                bool was = pad.axes.count(key) != 0;
                setHeld(pad.axes, key, amount >= (was ? releaseAt : pressAt), input);
            };
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    // Both directions are updated on each event, so one jump across the centre
                    // releases one side and presses the other.
                    axis("PadLeft", -v);
                    axis("PadRight", v);
                    pad.stickX = pastDeadZone(v);
                    publishSteer(input);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    axis("PadUp", -v);
                    axis("PadDown", v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    axis("PadGas", v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    axis("PadBrake", v);
                    break;
                default:
                    break;
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace present
