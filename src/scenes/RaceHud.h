#pragma once

#include "engine/Scene.h"

namespace engine {
class Button;
}
namespace vehicle {
class TouchPedal;
class RaceCamera;
}  // namespace vehicle
namespace race {
class GamePlay;
class LapCounter;
class RoadPositionSystem;
class ScoreCounting;
class UIHandler;
}  // namespace race

namespace scenes {

// The race's own controllers: race flow, lap board and results counter.
struct RaceLogic {
    race::GamePlay& game;
    race::LapCounter& board;
    race::ScoreCounting& score;
};

// What the player's truck reads its controls from.
struct Pedals {
    vehicle::TouchPedal& gas;
    vehicle::TouchPedal& brake;
    vehicle::TouchPedal& left;
    vehicle::TouchPedal& right;
    vehicle::TouchPedal& boost;  // held by the nitro meter, not by a finger
};

// The on-screen controls, under one "Controls" object the race hides at the finish.
struct RaceControls {
    engine::SceneObject& root;
    engine::Button& gas;
    engine::Button& brake;
    engine::Button& left;
    engine::Button& right;
    engine::Button& nitro;
    engine::Button& camera;
    engine::Button& reset;
    engine::Button& pause;
    Pedals pedals;
};

// What the trucks and the rest of the race scene need from the race screen.
struct RaceHud {
    engine::SceneObject& canvas;
    RaceLogic logic;
    race::UIHandler& info;
    RaceControls controls;
};

struct RaceHudOptions {
    int rewardCoins = 0;
    bool tutorial = false;
};

// The race screen: clock, countdown, lap board and finish board, place list, race info,
// nitro, pedals and steering, camera and reset buttons, pause and results panels, the
// wrong-way warning, and the race controllers wired to them. `ranking` keeps the place list;
// `camera` is the race camera the camera button and the lap board drive.
RaceHud buildRaceHud(engine::Scene& s, race::RoadPositionSystem& ranking, vehicle::RaceCamera& camera,
                     const RaceHudOptions& options);

}  // namespace scenes
