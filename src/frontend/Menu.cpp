/*
 * Runs the truck and level selection and starts the race. Arrow handlers only move a counter and
 * play effects; onUpdate then redraws both lists from the counters and the stored ownership flags.
 * Starting takes two steps: nextlevel checks and records the choice, and three seconds later
 * loadscene or tutorial, called by name, restores it, checks again and loads the scene. The
 * counters and lap value belong to state::Menu, where the race reads them, so they must be right
 * at the moment of loading.
 */
#include "frontend/Menu.h"

#include "ads/AdsCallerManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "frontend/Widgets.h"
#include "state/Coins.h"
#include "state/Keys.h"
#include "state/Scenes.h"

namespace frontend {

namespace {

engine::Button* buttonOf(engine::SceneObject* object) {
    return object ? object->getInChildren<engine::Button>() : nullptr;
}

// Steps back with wrap-around, and an out-of-range counter lands on the last entry. With five
// entries, 3 gives 2, 0 gives 4 and 7 gives 4; an empty list gives 0.
int previous(int counter, int count) {
    if (count <= 0) return 0;
    return counter <= 0 || counter >= count ? count - 1 : counter - 1;
}

// The forward counterpart: with five entries, 2 gives 3, 4 wraps to 0, and a negative or too large
// counter also gives 0.
int next(int counter, int count) {
    if (count <= 0) return 0;
    return counter < 0 || counter >= count - 1 ? 0 : counter + 1;
}

}  // namespace

// The names "off", "loadscene" and "tutorial" are also the strings handed to callAfter, so a
// rename has to change both places.
void Menu::describe(engine::Describe<Menu>& d) {
    d.name("Menu");
    d.links("Vehicles", &Menu::Vehicles);
    d.links("Levels", &Menu::Levels);
    d.links("VehiclesConfig", &Menu::VehiclesConfig);
    d.links("coinvalue", &Menu::coinvalue);
    d.links("unlockbtn", &Menu::unlockbtn);
    d.links("buybtn", &Menu::buybtn);
    d.link("nextbtn", &Menu::nextbtn);
    d.link("notenoughbar", &Menu::notenoughbar);
    d.link("nextbtnlevel", &Menu::nextbtnlevel);
    d.link("Menuscreen", &Menu::Menuscreen);
    d.link("truckselection", &Menu::truckselection);
    d.link("videonot", &Menu::videonot);
    d.links("Coinstext", &Menu::Coinstext);
    d.link("carspawan", &Menu::carspawan);
    d.op("leftPress", &Menu::leftPress);
    d.op("RightPress", &Menu::RightPress);
    d.op("leftPresslevel", &Menu::leftPresslevel);
    d.op("RightPresslevel", &Menu::RightPresslevel);
    d.op("nextlevel", &Menu::nextlevel);
    d.op("btnclicksound", &Menu::btnclicksound);
    d.op("quitbtn", &Menu::quitbtn);
    d.op("rewardVideo", &Menu::rewardVideo);
    d.op("MoreGames", &Menu::MoreGames);
    d.op("loadscene", &Menu::loadscene);
    d.op("tutorial", &Menu::tutorial);
    d.op("off", &Menu::off);
}

// The result is one less than the laps driven: positions 0 to 2 give one lap, 3 to 5 two, 6 to 8
// three, and later ones four.
int Menu::lapsFor(int level) {
    if (level <= 2) return 0;
    if (level <= 5) return 1;
    if (level <= 8) return 2;
    return 3;
}

void Menu::onStart() {
    videonotshown = 0;
    show(videonot.get(), false);
    // a race may have been left paused
    runtime().time().timeScale = 1.0f;
    vehicleCounter = 0;
    levelcounter = 0;
    // The first truck is granted at each start, so there is one truck that mayRace accepts even
    // with empty preferences.
    runtime().prefs().setInt(state::keys::Truck(0), 1);
    show(notenoughbar.get(), false);
    if (Fromgameplay == 1) {
        show(Menuscreen.get(), false);
        show(truckselection.get(), true);
    }
}

void Menu::onUpdate() {
    if (videonotshown == 1) {
        show(videonot.get(), true);
        callAfter("off", 2.0f);
    }
    // The balance is read again each frame, so a purchase shows up without any handler having to
    // update the labels.
    std::string coins = std::to_string(runtime().prefs().getInt(state::keys::Coins));
    for (const auto& label : Coinstext)
        if (auto* l = label.get()) l->text = coins;
    refreshTrucks();
    refreshLevels();
    // This follows the level now on display, which is why takeChoice has to set the lap value
    // again before a load.
    LapsCheck = lapsFor(levelcounter);
}

void Menu::refreshTrucks() {
    for (int k = 0; k < static_cast<int>(Vehicles.size()); ++k) {
        bool shown = k == vehicleCounter;
        show(entry(Vehicles, k), shown);
        show(entry(VehiclesConfig, k), shown);
        if (!shown) continue;
        // For the truck on display, the next button and the price, buy and unlock entries exclude
        // each other: an owned truck can go on, any other can only be bought.
        bool owned = truckOwned(k);
        show(nextbtn.get(), owned);
        show(entry(buybtn, k), !owned);
        show(entry(coinvalue, k), !owned);
        show(entry(unlockbtn, k), !owned);
    }
}

void Menu::refreshLevels() {
    auto& prefs = runtime().prefs();
    for (int i = 0; i < static_cast<int>(Levels.size()); ++i) {
        if (i != levelcounter) {
            show(entry(Levels, i), false);
            continue;
        }
        show(entry(Levels, i), true);
        // The first level needs no stored flag, the same rule as in levelOpen.
        if (levelcounter == 0) {
            show(nextbtnlevel.get(), true);
        } else if (prefs.getInt(state::keys::Level(i)) == 1) {
            if (auto* b = buttonOf(entry(Levels, i))) b->interactable = true;
            show(nextbtnlevel.get(), true);
        } else {
            show(nextbtnlevel.get(), false);
            if (auto* b = buttonOf(entry(Levels, i + 1))) b->interactable = false;
        }
    }
}

void Menu::play(const engine::SoundClip& clip) {
    if (auto* source = get<engine::SoundSource>()) source->playOneShot(clip);
}

void Menu::leftPress() {
    if (auto* p = carspawan.get()) p->play();
    play(leftrightbtnsound);
    vehicleCounter = previous(vehicleCounter, static_cast<int>(Vehicles.size()));
}

void Menu::RightPress() {
    if (auto* p = carspawan.get()) p->play();
    play(leftrightbtnsound);
    vehicleCounter = next(vehicleCounter, static_cast<int>(Vehicles.size()));
}

void Menu::leftPresslevel() {
    play(leftrightbtnsound);
    levelcounter = previous(levelcounter, static_cast<int>(Levels.size()));
}

void Menu::RightPresslevel() {
    play(leftrightbtnsound);
    levelcounter = next(levelcounter, static_cast<int>(Levels.size()));
}

bool Menu::levelOpen(int level) {
    return level == 0 || runtime().prefs().getInt(state::keys::Level(level)) == 1;
}

bool Menu::truckOwned(int truck) { return runtime().prefs().getInt(state::keys::Truck(truck)) == 1; }

// The play button is shown only for an open level and an owned truck; this holds for calls
// by name and for a button pressed in the frame the lists changed, too.
bool Menu::mayRace(int level, int truck) {
    if (!truckOwned(truck)) {
        engine::log::warning("Truck " + std::to_string(truck) + " is not owned; it cannot be raced");
        return false;
    }
    if (!levelOpen(level)) {
        // Levels are list positions from 0, but the message counts from 1: position 4 is logged as
        // level 5.
        engine::log::warning("Level " + std::to_string(level + 1) + " is not open; it cannot be raced");
        return false;
    }
    return true;
}

// The lists stay live for the three seconds before the load, and the race reads the truck and
// the laps from the class; so the choice made at RACE! is put back when the load runs.
void Menu::takeChoice() {
    // Called by name without an earlier press of play, there is no recorded choice and the current
    // counters stand.
    if (chosenLevel_ < 0) return;
    levelcounter = chosenLevel_;
    vehicleCounter = chosenTruck_;
    // If level 4 was chosen and the player then browsed to 7, the lap value has become 2; this
    // brings it back to 1.
    LapsCheck = lapsFor(levelcounter);
}

void Menu::nextlevel() {
    bool tutorialDone = runtime().prefs().getInt(state::keys::TutorialDone) == 1;
    // before the tutorial is done, play leads to it and then to the first level
    if (!mayRace(tutorialDone ? levelcounter : 0, vehicleCounter)) return;
    chosenLevel_ = levelcounter;
    chosenTruck_ = vehicleCounter;
    callAfter(tutorialDone ? "loadscene" : "tutorial", 3.0f);
}

// The price comes from the caller while the truck is the one on display, so each buy button must
// carry the price of its own truck. A price of 0 is accepted.
void Menu::purchaseCar(int value) {
    if (value < 0) {
        // a negative price would pay the player; it can only be a mistake in the scene
        engine::log::error("Truck " + std::to_string(vehicleCounter) + " has a negative price " +
                           std::to_string(value));
        return;
    }
    auto& prefs = runtime().prefs();
    if (!state::spendCoins(prefs, value)) {
        play(notenoughsound);
        show(notenoughbar.get(), true);
        callAfter("off", 4.0f);
        return;
    }
    play(unlockbtnsound);
    // The flag is set only after the coins were spent, and the save follows both so that it covers
    // the truck as well as the payment.
    prefs.setInt(state::keys::Truck(vehicleCounter), 1);
    // a failed save is logged and stays pending for the next one
    (void)prefs.save();
}

void Menu::btnclicksound() { play(btnsound); }

void Menu::quitbtn() { runtime().platform().quit(); }

void Menu::rewardVideo() {
    if (auto* ads = ads::AdsCallerManager::Instance(runtime())) ads->RewardedAdShowMultiple();
}

void Menu::MoreGames() {
    std::string url = runtime().settings().getString("store.url");
    if (url.empty()) {
        engine::log::error("No store address: the setting store.url is empty");
        return;
    }
    runtime().platform().openUrl(url);
}

void Menu::loadscene() {
    takeChoice();
    // Checked again because a call by name can arrive without going through nextlevel.
    if (!mayRace(levelcounter, vehicleCounter)) return;
    Fromgameplay = 0;
    // Level scenes must stand in list order from firstLevel on, since position 3 loads firstLevel
    // + 3.
    runtime().loadScene(state::scenes::firstLevel + levelcounter);
}

void Menu::tutorial() {
    takeChoice();
    // Level 0 is open by definition, so only a truck that is not owned can stop the tutorial here.
    if (!mayRace(0, vehicleCounter)) return;
    runtime().loadScene(state::scenes::tutorial);
}

// Clearing videonotshown matters as much as hiding the notice, because onUpdate would show it
// again in the next frame.
void Menu::off() {
    show(notenoughbar.get(), false);
    show(videonot.get(), false);
    videonotshown = 0;
}

}  // namespace frontend
