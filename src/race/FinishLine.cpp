#include "race/FinishLine.h"

#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "race/CarHandler.h"
#include "race/LapCounter.h"
#include "race/RoadPositionSystem.h"
#include "race/RoadWall.h"
#include "state/Tags.h"
#include "vehicle/AIDriver.h"

namespace race {

void FinishLine::describe(engine::Describe<FinishLine>& d) {
    d.name("FinishLine");
    d.link("roadWall", &FinishLine::roadWall);
    d.link("crossedCar", &FinishLine::crossedCar);
}

// The line is added while the scene starts, and trucks on the grid may already touch its wall
// in that frame's physics steps, before a start hook of the line would run.
void FinishLine::onCreate() {
    numbersOfLaps = state::Menu::LapsCheck + 1;
    lapscounter = -1;
    roadWall = get<RoadWall>();
}

// The first passage starts the race. Every later one needs the whole track behind it: a
// truck that noses into the line and backs out is heading for it again without a lap.
bool FinishLine::lapDriven(const CarHandler& c) {
    int walls = c.roadPositionSystem ? c.roadPositionSystem->getNumbersOfCheckPoints() : 0;
    return c.currentLap < 0 || c.wallsSinceLap >= walls;
}

void FinishLine::onTriggerEnter(engine::BoxCollider& other) {
    engine::SceneObject& truck = other.object();
    CarHandler* c = truck.get<CarHandler>();
    crossedCar = c;
    if (!roadWall) roadWall = get<RoadWall>();
    if (!c || !roadWall || c->getNextPointIndex(c->lastPointIndex) != roadWall->wallIndex || !lapDriven(*c)) {
        engine::log::warning("You've missed some check point.");
        return;
    }
    const std::string& tag = truck.tag;
    bool ai = tag == state::tags::ai;
    bool player = tag == state::tags::player;
    if (!ai && !player) return;
    c->wallsSinceLap = 0;

    LapCounter* board = runtime().findFirst<LapCounter>();
    if (!board && !reportedBoard_) {
        reportedBoard_ = true;
        engine::log::error("FinishLine: no LapCounter in the scene, the lap board is not told");
    }

    if (ai) c->currentLap += 1;
    if (player) {
        lapscounter += 1;
        c->currentLap += 1;
        engine::log::info("Player" + std::to_string(c->currentLap));
        if (board) board->Laps();
    }
    // The player's lap clock: the first passage starts lap one, each later one records a lap.
    // Computer trucks' clocks are never shown and stay at zero.
    if (player) {
        if (c->currentLap == 0)
            c->timer.startFirstLap();
        else
            c->timer.setNextLap();
    }

    if (c->currentLap == numbersOfLaps - 1 && ai && board) board->LastLapIn(truck.name);
    if (c->currentLap == numbersOfLaps - 1 && player && board) board->LastLapInPlayer();
    if (c->currentLap == numbersOfLaps && ai) {
        if (board) c->finishRow = board->FinishedRace(truck.name);
        if (auto* driver = truck.get<vehicle::AIDriver>())
            driver->setEnabled(false);
        else
            engine::log::error("FinishLine: computer truck " + truck.name + " has no AIDriver to stop");
    }
    if (c->currentLap == numbersOfLaps && player && board) c->finishRow = board->FinishedRace(truck.name);
}

}  // namespace race
