/*
 * Runs a race from the countdown to the booked result. The start hook resets the scene and
 * switches the vehicle controllers off; the per-frame update advances the countdown, which
 * switches them on and then feeds the race clock. LapCounter raises the shared RaceFinished once
 * the player has driven the last lap, and the update then also runs the finish step, which reads
 * the row FinishLine stored on the player's truck. The button handlers work beside this through
 * the time scale, the volume and the pause flag.
 */
#include "race/GamePlay.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "race/CarHandler.h"
#include "race/RoadPositionSystem.h"
#include "race/ScoreCounting.h"
#include "state/Coins.h"
#include "state/Keys.h"
#include "state/Scenes.h"
#include "state/Tags.h"
#include "vehicle/VehicleController.h"

namespace race {

void GamePlay::describe(engine::Describe<GamePlay>& d) {
    d.name("GamePlay");
    d.links("RaceFinishedOff", &GamePlay::RaceFinishedOff);
    d.links("RaceFinishedOn", &GamePlay::RaceFinishedOn);
    d.links("RaceStart", &GamePlay::RaceStart);
    d.link("pauseScreen", &GamePlay::pauseScreen);
    d.link("coinscountingsound", &GamePlay::coinscountingsound);
    d.link("CameraReal", &GamePlay::CameraReal);
    d.link("CameraEnd", &GamePlay::CameraEnd);
    d.links("RaceFinishedNameGet", &GamePlay::RaceFinishedNameGet);
    d.links("Racers", &GamePlay::Racers);
    d.link("Timer", &GamePlay::Timer);
    d.op("pause", &GamePlay::pause);
    d.op("Resume", &GamePlay::Resume);
    d.op("restart", &GamePlay::restart);
    d.op("Menubutton", &GamePlay::Menubutton);
    d.op("continuegame", &GamePlay::continuegame);
}

static void setAllActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool on) {
    for (const auto& o : objects)
        if (o) o->setActive(on);
}

static void setActive(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

// Rebuilt from the scene at the start and again in every update, so links stored in Racers
// beforehand do not last.
void GamePlay::collectRacers() {
    Racers.clear();
    for (auto* controller : runtime().findAll<vehicle::VehicleController>()) Racers.emplace_back(controller);
}

void GamePlay::onStart() {
    if (auto* ranking = runtime().findFirst<RoadPositionSystem>()) {
        // Cleared first, so a truck already in the ranking's list is not entered twice.
        ranking->cars.clear();
        for (auto* car : runtime().findAll<CarHandler>()) ranking->cars.emplace_back(car);
    }
    setActive(CameraReal, true);
    setActive(CameraEnd, false);
    runtime().audio().volume = 1.0f;
    flag = 0;
    flagcleared = 0;
    setActive(coinscountingsound, false);
    RaceFinished = false;
    setActive(pauseScreen, false);
    pausecheck = false;
    runtime().time().timeScale = 1.0f;
    collectRacers();
    for (auto& racer : Racers) racer->setEnabled(false);
    countStart = 0.0f;
    setAllActive(RaceFinishedOff, false);
    setAllActive(RaceFinishedOn, false);
    setAllActive(RaceStart, false);
    if (RaceStart.size() < 4) {
        reportedCountdown_ = true;
        engine::log::error("GamePlay: RaceStart holds " + std::to_string(RaceStart.size()) +
                           " countdown images, four are needed; the missing ones are skipped");
    }
}

// An index past the end is ignored: with two images linked, the third and fourth stages simply
// show nothing new.
void GamePlay::showCountdownImage(std::size_t index, bool on) {
    if (index < RaceStart.size()) setActive(RaceStart[index], on);
}

// Each window hides only the image before it, so a long frame that jumps a window leaves
// that window's predecessor showing until the race is on.
void GamePlay::countdown(float t) {
    // Image 0 has the first two seconds, images 1 to 3 one second each. At t = 3.4 image 2 is
    // switched on and image 1 off.
    if (t < 2.0f) {
        showCountdownImage(0, true);
    } else if (t < 3.0f) {
        showCountdownImage(1, true);
        showCountdownImage(0, false);
    } else if (t < 4.0f) {
        showCountdownImage(2, true);
        showCountdownImage(1, false);
    } else if (t < countdownSeconds) {
        showCountdownImage(3, true);
        showCountdownImage(2, false);
    } else {
        // Hides the whole list, not just the last image, to catch one left showing by a jumped
        // window.
        setAllActive(RaceStart, false);
        // The release happens once. Repeating it every frame would bring back the RaceFinishedOff
        // objects that pause and finishStep hide.
        if (flag == 0) {
            for (auto& racer : Racers)
                if (racer) racer->setEnabled(true);
            setAllActive(RaceFinishedOff, true);
            flag = 1;
        }
        // Time spent paused or in the countdown is not counted. The clock runs on after the
        // player's finish, so trucks coming in later get later times. Whole seconds are split by
        // truncation: 75.8 gives 75, hence 1 minute and 15 seconds.
        if (!pausecheck) {
            timer += runtime().time().delta;
            int s = static_cast<int>(timer);
            minutes = static_cast<float>(s / 60);
            seconds = static_cast<float>(s % 60);
        }
    }
}

void GamePlay::onUpdate() {
    collectRacers();
    countStart += runtime().time().delta;
    countdown(countStart);
    // LapCounter::FinishedRace copies this text to the finish board, so a change of format shows
    // there too. 75 seconds read "01:15".
    if (Timer) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(minutes), static_cast<int>(seconds));
        Timer->text = buf;
    }
    if (RaceFinished) finishStep();
}

// The place is the board row of the player's own truck, not a row that shows the player's
// name: an opponent may carry the same name.
int GamePlay::playerFinishRow() {
    engine::SceneObject* player = runtime().findWithTag(state::tags::player);
    CarHandler* car = player ? player->get<CarHandler>() : nullptr;
    // Without a player truck, or before the board has given it a row, the -1 makes finishStep book
    // nothing.
    return car ? car->finishRow : -1;
}

// The balance is read before the reward is added, so with 200 coins and a reward of 50 the counter
// is handed 200. The row does not change the amount. Setting flagcleared at the end keeps the next
// frame from paying again.
void GamePlay::pay(int row) {
    engine::PreferenceStore& prefs = runtime().prefs();
    int before = prefs.getInt(state::keys::Coins);
    if (auto* counter = runtime().findFirst<ScoreCounting>()) {
        counter->CounteButton(before);
    } else if (!reportedCounter_) {
        reportedCounter_ = true;
        engine::log::error("GamePlay: no ScoreCounting in the scene; the reward is paid but not counted up");
    }
    if (row == 0) engine::log::info("Their");
    state::addCoins(prefs, rewardCoins);
    flagcleared = 1;
}

// Runs every frame while RaceFinished is set, so each step must bear repeating or guard itself.
// Rows count from 0: row 2, third place, still marks the scene in the preferences and earns the
// coins, while row 3 earns nothing.
void GamePlay::finishStep() {
    if (engine::SceneObject* warning = runtime().findWithTag(state::tags::wrongWayImage))
        warning->setActive(false);
    engine::log::info("Finish");
    int row = playerFinishRow();
    if (row >= 3) {
        if (flagcleared == 0) flagcleared = 1;
    } else if (row >= 0) {
        runtime().prefs().setInt(runtime().activeScene().name(), 1);
        if (flagcleared == 0) pay(row);
    }
    // Repeated each frame, so a Resume after the finish cannot leave these objects showing.
    setAllActive(RaceFinishedOff, false);
    if (!RaceFinishedOn.empty()) {
        setActive(RaceFinishedOn[0], true);
    } else if (!reportedResults_) {
        reportedResults_ = true;
        engine::log::error("GamePlay: RaceFinishedOn is empty, there is no results panel to show");
    }
}

void GamePlay::playClick() {
    if (auto* source = get<engine::SoundSource>()) source->playOneShot(buttonsound);
}

// Resume puts back everything changed here. The scene can also be left without Resume, so onStart
// resets the same state for the next race; a new pause effect needs handling in both places.
void GamePlay::pause() {
    setActive(pauseScreen, true);
    pausecheck = true;
    setAllActive(RaceFinishedOff, false);
    runtime().time().timeScale = 0.0f;
    playClick();
    runtime().audio().volume = 0.0f;
}

void GamePlay::Resume() {
    playClick();
    runtime().audio().volume = 1.0f;
    setAllActive(RaceFinishedOff, true);
    setActive(pauseScreen, false);
    pausecheck = false;
    runtime().time().timeScale = 1.0f;
}

// The click is asked for before the scene load: a load requested outside a frame replaces the
// scene at once, and this component with it.
void GamePlay::restart() {
    playClick();
    runtime().loadScene(runtime().activeScene().buildIndex());
}

// The volume goes up first because pause may have left it at 0, which would mute the click.
void GamePlay::Menubutton() {
    runtime().audio().volume = 1.0f;
    playClick();
    runtime().loadScene(state::scenes::menu);
}

void GamePlay::continuegame() {
    runtime().audio().volume = 1.0f;
    // Set before the load, since that may replace the scene at once.
    state::Menu::Fromgameplay = 1;
    playClick();
    runtime().loadScene(state::scenes::menu);
}

}  // namespace race
