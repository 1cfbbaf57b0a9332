#include "race/CarHandler.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "race/PositionLabelController.h"
#include "race/RoadPositionSystem.h"

namespace race {

void CarHandler::describe(engine::Describe<CarHandler>& d) {
    d.name("CarHandler");
    d.link("roadPositionSystem", &CarHandler::roadPositionSystem);
    d.link("labelController", &CarHandler::labelController);
}

PositionLabelController* CarHandler::PosLabelController() const { return labelController.get(); }

int CarHandler::getNextPointIndex(int lastIndex) const {
    int n = roadPositionSystem ? roadPositionSystem->getNumbersOfCheckPoints() : 0;
    return lastIndex == n ? 1 : lastIndex + 1;
}

// The progress is reset when the truck is created, before any component of the scene starts:
// the race info display switches this timer on at its own start, which may come first.
void CarHandler::onCreate() {
    lastPointIndex = 0;
    currentLap = -1;
    wallsSinceLap = 0;
    finishRow = -1;
    timer = race::Timer{};
}

void CarHandler::onStart() {
    roadPositionSystem = runtime().findFirst<RoadPositionSystem>();
    labelController = object().getInChildren<PositionLabelController>();
    if (!labelController)
        engine::log::error("Car " + object().name + " doesn't have position label and/or label controller");
}

void CarHandler::onUpdate() {
    timer.updateTimer(runtime().time().delta);
    if (!drawDebugDir) return;
    RoadPositionSystem* system = roadPositionSystem.get();
    if (!system) return;
    int next = getNextPointIndex(lastPointIndex);
    if (!system->hasRoadPoint(lastPointIndex) || !system->hasRoadPoint(next)) return;
    prevPoint = system->roadPointPosition(lastPointIndex);
    nextPoint = system->roadPointPosition(next);
}

}  // namespace race
