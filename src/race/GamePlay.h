/*
 * Declares the race controller, whose public links, clock and button operations are used by the
 * scene and by LapCounter. The finished flag comes from the state::GamePlay base, through which
 * LapCounter can raise it.
 */
#pragma once

#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "state/CrossScene.h"

namespace engine {
class SceneObject;
class TextLabel;
}  // namespace engine

namespace vehicle {
class VehicleController;
}

namespace race {

// The race controller: the start countdown, the race clock, pause and the way out of the
// race, and the booking of the player's result once the race is finished.
class GamePlay : public engine::ComponentOf<GamePlay>, public state::GamePlay {
public:
    static void describe(engine::Describe<GamePlay>& d);

    // Race time in seconds; Timer, differing only in case, is the label that shows it.
    float timer = 0.0f;
    float minutes = 0.0f;
    float seconds = 0.0f;
    engine::Ref<engine::TextLabel> Timer;
    engine::Links<engine::SceneObject> RaceFinishedOff;
    engine::Links<engine::SceneObject> RaceFinishedOn;
    engine::Links<engine::SceneObject> RaceStart;
    engine::Ref<engine::SceneObject> pauseScreen;
    engine::Links<engine::TextLabel> RaceFinishedNameGet;
    bool pausecheck = false;
    engine::Links<vehicle::VehicleController> Racers;
    engine::SoundClip buttonsound;
    // 0 until the countdown has released the trucks, then 1.
    int flag = 0;
    int rewardCoins = 0;
    // 0 until the player's result is booked, then 1; guards the payment.
    int flagcleared = 0;
    engine::Ref<engine::SceneObject> coinscountingsound;
    engine::Ref<engine::SceneObject> CameraReal;
    engine::Ref<engine::SceneObject> CameraEnd;

    // Must stay above 4, where the last image's window opens in countdown.
    static constexpr float countdownSeconds = 5.0f;

    void pause();
    void Resume();
    void restart();
    void Menubutton();
    void continuegame();

    void onStart() override;
    void onUpdate() override;

private:
    void countdown(float t);
    void finishStep();
    int playerFinishRow();
    void pay(int row);
    void collectRacers();
    void playClick();
    void showCountdownImage(std::size_t index, bool on);
    bool reportedCountdown_ = false;
    bool reportedCounter_ = false;
    // Keeps an error met every frame to one log entry.
    bool reportedResults_ = false;
};

}  // namespace race
