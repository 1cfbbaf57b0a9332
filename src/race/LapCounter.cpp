/*
 * Shows the lap count and short messages, fills the finish board and ends the race for the player.
 * FinishLine calls in at truck passages, while the update watches the shared lap count. When that
 * reaches the race's full number, the update gives the player's truck an AIDriver and raises
 * RaceFinished, which GamePlay picks up, then keeps changing the camera view.
 */
#include "race/LapCounter.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "race/GamePlay.h"
#include "state/Scenes.h"
#include "state/Tags.h"
#include "vehicle/AIDriver.h"
#include "vehicle/RaceCamera.h"

namespace race {

// callAfter finds Crosslineoff by this string, so the name here and in those calls must change
// together.
void LapCounter::describe(engine::Describe<LapCounter>& d) {
    d.name("LapCounter");
    d.links("FinishPositionTime", &LapCounter::FinishPositionTime);
    d.links("FinishPositionText", &LapCounter::FinishPositionText);
    d.links("FinishPlayerNameText", &LapCounter::FinishPlayerNameText);
    d.link("Laptext", &LapCounter::Laptext);
    d.link("CrossLine", &LapCounter::CrossLine);
    d.op("Laps", &LapCounter::Laps);
    d.op("LastLapInPlayer", &LapCounter::LastLapInPlayer);
    d.op("KnockoutPlayer", &LapCounter::KnockoutPlayer);
    d.op("Crosslineoff", &LapCounter::Crosslineoff);
    d.op("CameraAction", &LapCounter::CameraAction);
}

void LapCounter::onStart() {
    // The count is class-level and can outlast a scene. A final count left from an earlier race
    // would make onUpdate end the new one straight away; -1 means the line has not been passed
    // yet.
    state::FinishLine::lapscounter = -1;
    if (CrossLine) CrossLine->setEnabled(false);
    finishcounter = -1;
    flag = 0;
}

// FinishLine raises the count before calling this. With LapsCheck at 2 the label reads "0/3" after
// the first passage and "3/3" at the finish.
void LapCounter::Laps() {
    int laps = state::FinishLine::lapscounter;
    if (laps < 0 || !Laptext) return;
    Laptext->text = std::to_string(laps) + "/" + std::to_string(state::Menu::LapsCheck + 1);
}

void LapCounter::play(const engine::SoundClip& clip) {
    if (auto* source = get<engine::SoundSource>()) source->playOneShot(clip);
}

void LapCounter::showMessage(const std::string& text) {
    if (CrossLine) {
        CrossLine->setEnabled(true);
        CrossLine->text = text;
    }
}

void LapCounter::LastLapIn(const std::string& name) {
    showMessage("Opponent:-" + name + "-is in last Lap");
    callAfter("Crosslineoff", 2.0f);
}

void LapCounter::LastLapInPlayer() {
    showMessage("You are in last Lap");
    play(LastLapSound);
    callAfter("Crosslineoff", 2.0f);
}

void LapCounter::KnockOut(const std::string& name) {
    showMessage("Opponent:-" + name + "-is Knockout");
    callAfter("Crosslineoff", 2.0f);
}

void LapCounter::KnockoutPlayer() {
    showMessage("You are Knockout");
    callAfter("Crosslineoff", 2.0f);
}

void LapCounter::Crosslineoff() {
    if (CrossLine) CrossLine->setEnabled(false);
}

// A row beyond the column and an empty link are treated alike: an error is logged and the other
// cells are still written. The row must not be negative.
static void writeCell(std::vector<engine::Ref<engine::TextLabel>>& column, int row, const std::string& text,
                      const char* columnName) {
    engine::TextLabel* label =
        row < static_cast<int>(column.size()) ? column[static_cast<std::size_t>(row)].get() : nullptr;
    if (!label) {
        engine::log::error(std::string("LapCounter: the finish board has no ") + columnName +
                           " label in row " + std::to_string(row));
        return;
    }
    label->text = text;
}

// The time column decides how many rows the board has. With five, the first truck gets row 0 and
// the fifth row 4. Once the board is full, a further truck replaces only the name in the last row
// and is given that row. FinishLine keeps the result as the truck's finishRow.
int LapCounter::FinishedRace(const std::string& crossedcar) {
    int rows = static_cast<int>(FinishPositionTime.size());
    if (rows == 0) {
        engine::log::error("LapCounter: the finish board has no rows");
        return -1;
    }
    if (finishcounter < rows - 1) {
        ++finishcounter;
        GamePlay* controller = runtime().findFirst<GamePlay>();
        // The time is the race clock's text as last written; without a clock the cell is left
        // blank.
        std::string time = controller && controller->Timer ? controller->Timer->text : std::string();
        writeCell(FinishPositionTime, finishcounter, time, "time");
        writeCell(FinishPlayerNameText, finishcounter, crossedcar, "name");
        // There are words for five places only, so a sixth row gets a time and a name but no
        // place.
        if (finishcounter < placeCount)
            writeCell(FinishPositionText, finishcounter, placeWords[finishcounter], "place");
        return finishcounter;
    }
    writeCell(FinishPlayerNameText, rows - 1, crossedcar, "name");
    return rows - 1;
}

void LapCounter::CameraAction() {
    if (auto* camera = runtime().findFirst<vehicle::RaceCamera>()) {
        camera->changeView();
    } else if (!reportedCamera_) {
        reportedCamera_ = true;
        engine::log::error("LapCounter: no race camera to change the view of");
    }
}

void LapCounter::onUpdate() {
    // With LapsCheck at 2 this opens at 3, on the fourth passage, because the first one only
    // brings the count from -1 to 0.
    if (state::FinishLine::lapscounter != state::Menu::LapsCheck + 1) return;
    if (engine::SceneObject* player = runtime().findWithTag(state::tags::player)) {
        // keyed on the driver being absent, so this runs once per race
        if (!player->get<vehicle::AIDriver>()) {
            player->add<vehicle::AIDriver>().waypointPassRadius = 20.0f;
            // the tutorial drives the truck home without declaring a result
            if (flag == 0 && runtime().activeScene().buildIndex() != state::scenes::tutorial) {
                play(Thuglife);
                // FinishLine has stored the truck's board row in the same passage that completed
                // the count, so the row is ready when GamePlay::finishStep reads it.
                state::GamePlay::RaceFinished = true;
                flag = 1;
            }
        }
    } else if (!reportedPlayer_) {
        reportedPlayer_ = true;
        engine::log::error("LapCounter: no truck tagged Player to hand to the computer driver");
    }
    // Reached only with the laps complete, so the first view change comes just over two seconds
    // after the finish.
    timer += runtime().time().delta;
    if (timer > 2.0f) {
        CameraAction();
        timer = 0.0f;
    }
}

}  // namespace race
