#include "scenes/RaceKeys.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "race/GamePlay.h"
#include "state/Options.h"
#include "vehicle/TouchPedal.h"

namespace scenes {

namespace opt = state::options;

void RaceKeys::describe(engine::Describe<RaceKeys>& d) {
    d.name("RaceKeys");
    d.link("gas", &RaceKeys::gas);
    d.link("brake", &RaceKeys::brake);
    d.link("left", &RaceKeys::left);
    d.link("right", &RaceKeys::right);
    d.link("nitro", &RaceKeys::nitro);
    d.link("camera", &RaceKeys::camera);
    d.link("reset", &RaceKeys::reset);
    d.link("pause", &RaceKeys::pause);
    d.link("game", &RaceKeys::game);
}

void RaceKeys::onUpdate() {
    engine::Input& in = runtime().input();
    const engine::PreferenceStore& store = runtime().prefs();
    const float padSteer = in.axis("PadSteer");
    // How far control `c` is pressed: a key fully, the pad's steering as far as it leans
    // that way.
    auto amount = [&](int c) {
        if (in.held(opt::boundKey(store, c))) return 1.0f;
        if ((c == opt::Left || c == opt::Right) && padSteer != 0.0f)
            return std::max(0.0f, c == opt::Left ? -padSteer : padSteer);
        return in.held(opt::control(c).padKey) ? 1.0f : 0.0f;
    };
    auto wentDown = [&](int c) {
        return in.wentDown(opt::boundKey(store, c)) || in.wentDown(opt::control(c).padKey);
    };
    // a held key presses its control as soon as the control can be pressed (after the
    // countdown, after a pause, when the tutorial reveals it)
    auto hold = [&](int slot, engine::Ref<engine::Button>& b, int c) {
        engine::Button* button = b.get();
        if (!button) return;
        float a = amount(c);
        bool held = a > 0.0f;
        if (held && !holding_[slot] && button->visible() && button->interactable) {
            button->press();
            holding_[slot] = button->pressed();
        } else if (!held && holding_[slot]) {
            button->release();
            holding_[slot] = false;
        } else if (holding_[slot] && !button->pressed()) {
            holding_[slot] = false;  // hidden or switched off meanwhile
        }
        if (auto* pedal = button->get<vehicle::TouchPedal>(); pedal && holding_[slot]) pedal->amount = a;
    };
    bool invert = opt::read(store, opt::InvertSteering, 0) == 1;
    hold(0, gas, opt::Gas);
    hold(1, brake, opt::Brake);
    hold(2, left, invert ? opt::Right : opt::Left);
    hold(3, right, invert ? opt::Left : opt::Right);
    hold(4, nitro, opt::Nitro);
    auto tap = [&](engine::Ref<engine::Button>& b) {
        engine::Button* button = b.get();
        if (!button || !button->visible()) return;
        button->press();
        button->release();
        button->click();
    };
    if (wentDown(opt::Camera)) tap(camera);
    if (wentDown(opt::Reset)) tap(reset);
    race::GamePlay* g = game.get();
    bool paused = g && g->pausecheck;
    if (wentDown(opt::Pause) || (paused && in.wentDown("PadB"))) {
        if (paused)
            g->Resume();
        else
            tap(pause);
    } else if (!runtime().platform().windowFocused && !paused) {
        // The game's own pause, so the pause panel waits for the player's return; during
        // the countdown and on the results, where there is no pause button, nothing stops.
        tap(pause);
    }
}

}  // namespace scenes
