#pragma once

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "state/CrossScene.h"

namespace engine {
class TextLabel;
}

namespace race {

// The lap label, the short race messages and the finish board. When the player has driven
// every lap it hands the truck to a computer driver and declares the race finished.
class LapCounter : public engine::ComponentOf<LapCounter>, public state::LapCounter {
public:
    static void describe(engine::Describe<LapCounter>& d);

    engine::Ref<engine::TextLabel> Laptext;
    engine::Links<engine::TextLabel> FinishPositionTime;
    engine::Links<engine::TextLabel> FinishPositionText;
    engine::Links<engine::TextLabel> FinishPlayerNameText;
    engine::Ref<engine::TextLabel> CrossLine;
    engine::SoundClip LastLapSound;
    float timer = 0.0f;
    engine::SoundClip Thuglife;
    int flag = 0;

    // The finish board's place column, first to fifth.
    static constexpr int placeCount = 5;
    static constexpr const char* placeWords[placeCount] = {"Ist", "2nd", "3rd", "fourth", "fifth"};

    void Laps();
    void LastLapIn(const std::string& name);
    void LastLapInPlayer();
    void KnockOut(const std::string& name);
    void KnockoutPlayer();
    // Returns the row the name went into, -1 when the board has none.
    int FinishedRace(const std::string& crossedcar);
    void Crosslineoff();
    void CameraAction();

    void onStart() override;
    void onUpdate() override;

private:
    void showMessage(const std::string& text);
    void play(const engine::SoundClip& clip);
    bool reportedPlayer_ = false;
    bool reportedCamera_ = false;
};

}  // namespace race
