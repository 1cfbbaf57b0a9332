#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Ui.h"

namespace race {
class GamePlay;
}

namespace scenes {

// The keyboard and the gamepad work the on-screen controls, so every key does exactly what
// its button does (the brake relay, the tutorial's steps and the nitro meter included). The
// keys are the player's bindings (arrows, Space, C, R and Esc unless changed); a window that
// loses the focus pauses the race.
class RaceKeys : public engine::ComponentOf<RaceKeys> {
public:
    static void describe(engine::Describe<RaceKeys>& d);

    engine::Ref<engine::Button> gas, brake, left, right, nitro, camera, reset, pause;
    engine::Ref<race::GamePlay> game;

    void onUpdate() override;

private:
    // Which held controls the keyboard is pressing (a finger may press the others).
    bool holding_[5] = {};
};

}  // namespace scenes
