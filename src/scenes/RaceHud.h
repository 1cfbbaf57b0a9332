#pragma once

#include "engine/Scene.h"

namespace vehicle {
class TouchPedal;
class RaceCamera;
}

namespace scenes {

// What the trucks and the track need from the race screen.
struct RaceHud {
    vehicle::TouchPedal* gas = nullptr;
    vehicle::TouchPedal* brake = nullptr;
    vehicle::TouchPedal* left = nullptr;
    vehicle::TouchPedal* right = nullptr;
    vehicle::TouchPedal* boost = nullptr;  // held by the nitro meter, not by a finger
    engine::SceneObject* canvas = nullptr;
};

struct RaceHudOptions {
    int rewardCoins = 0;
    bool tutorial = false;
};

// The race screen: clock, countdown, lap board and finish board, place list, race info,
// nitro, pedals and steering, camera and reset buttons, pause and results panels, the
// wrong-way warning, and the race controller, lap board, results counter and info display
// wired to them. `camera` is the race camera the camera button and the lap board drive.
RaceHud buildRaceHud(engine::Scene& s, vehicle::RaceCamera& camera, const RaceHudOptions& options);

}  // namespace scenes
