#include "scenes/RaceKeys.h"

#include "engine/Runtime.h"
#include "race/GamePlay.h"

namespace scenes {

const engine::ComponentType& RaceKeys::componentType() {
    static const auto t = engine::makeType<RaceKeys>("RaceKeys");
    return t;
}

void RaceKeys::eachRef(const engine::RefVisitor& v) {
    for (auto* r : {&gas, &brake, &left, &right, &nitro, &camera, &reset, &pause}) v(r->handleRef());
    v(game.handleRef());
}

void RaceKeys::onUpdate() {
    engine::Input& in = runtime().input();
    auto hold = [&](engine::Ref<engine::Button>& b, const char* k1, const char* k2) {
        engine::Button* button = b.get();
        if (!button) return;
        bool down = in.wentDown(k1) || in.wentDown(k2);
        bool up = in.wentUp(k1) || in.wentUp(k2);
        if (down && button->visible()) button->press();
        if (up && !in.held(k1) && !in.held(k2)) button->release();
    };
    hold(gas, "Up", "W");
    hold(brake, "Down", "S");
    hold(left, "Left", "A");
    hold(right, "Right", "D");
    hold(nitro, "Space", "Space");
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
        if (g && g->pausecheck) g->Resume();
        else tap(pause, "Escape");
    }
}

}  // namespace scenes
