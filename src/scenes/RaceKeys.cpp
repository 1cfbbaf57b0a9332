#include "scenes/RaceKeys.h"

#include "engine/Runtime.h"
#include "race/GamePlay.h"

namespace scenes {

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
    // a held key presses its control as soon as the control can be pressed (after the
    // countdown, after a pause, when the tutorial reveals it)
    auto hold = [&](int slot, engine::Ref<engine::Button>& b, const char* k1, const char* k2) {
        engine::Button* button = b.get();
        if (!button) return;
        bool held = in.held(k1) || in.held(k2);
        if (held && !holding_[slot] && button->visible() && button->interactable) {
            button->press();
            holding_[slot] = button->pressed();
        } else if (!held && holding_[slot]) {
            button->release();
            holding_[slot] = false;
        } else if (holding_[slot] && !button->pressed()) {
            holding_[slot] = false;  // hidden or switched off meanwhile
        }
    };
    hold(0, gas, "Up", "W");
    hold(1, brake, "Down", "S");
    hold(2, left, "Left", "A");
    hold(3, right, "Right", "D");
    hold(4, nitro, "Space", "Space");
    auto tap = [&](engine::Ref<engine::Button>& b, const char* key) {
        engine::Button* button = b.get();
        if (!button || !in.wentDown(key) || !button->visible()) return;
        button->press();
        button->release();
        button->click();
    };
    tap(camera, "C");
    tap(reset, "R");
    if (in.wentDown("Escape")) {
        race::GamePlay* g = game.get();
        if (g && g->pausecheck)
            g->Resume();
        else
            tap(pause, "Escape");
    }
}

}  // namespace scenes
