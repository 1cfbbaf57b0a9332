#pragma once

#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "state/CrossScene.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class TextLabel;
}  // namespace engine

namespace frontend {

// The menu scene's main screen, truck list and level list. The chosen truck, level and lap
// count stay on the class (state::Menu) for the race scene that follows.
class Menu : public engine::ComponentOf<Menu>, public state::Menu {
public:
    static void describe(engine::Describe<Menu>& d);

    engine::Links<engine::TextLabel> Coinstext;
    engine::Links<engine::SceneObject> Vehicles;
    engine::Links<engine::SceneObject> Levels;
    engine::Links<engine::SceneObject> VehiclesConfig;
    engine::Links<engine::SceneObject> coinvalue;
    engine::Links<engine::SceneObject> unlockbtn;
    engine::Links<engine::SceneObject> buybtn;
    engine::Ref<engine::SceneObject> nextbtn;
    engine::Ref<engine::ParticleSystem> carspawan;
    engine::Ref<engine::SceneObject> notenoughbar;
    engine::Ref<engine::SceneObject> nextbtnlevel;
    engine::SoundClip btnsound, unlockbtnsound, leftrightbtnsound, notenoughsound;
    engine::Ref<engine::SceneObject> Menuscreen;
    engine::Ref<engine::SceneObject> truckselection;
    engine::Ref<engine::SceneObject> videonot;

    void onStart() override;
    void onUpdate() override;

    // Buttons
    void leftPress();
    void RightPress();
    void leftPresslevel();
    void RightPresslevel();
    void nextlevel();
    void purchaseCar(int value);
    void btnclicksound();
    void quitbtn();
    void rewardVideo();
    void MoreGames();

    // Called by name
    void loadscene();
    void tutorial();
    void off();

    // Laps − 1 of the level at list position `level`.
    static int lapsFor(int level);
    bool levelOpen(int level);
    bool mayRace(int level, int truck);

private:
    void play(const engine::SoundClip& clip);
    void refreshTrucks();
    void refreshLevels();
    bool truckOwned(int truck);
    void takeChoice();

    // The level and truck of the last RACE!; -1 until it is pressed.
    int chosenLevel_ = -1;
    int chosenTruck_ = -1;
};

}  // namespace frontend
