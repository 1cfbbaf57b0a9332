/*
 * Rewrites the race info panel from live values every frame. onStart looks up the player's truck
 * and the ranking system and starts the truck's lap clock; onUpdate then reads that clock and the
 * ranked names. Either lookup may fail, and the part of the panel that depends on it stays blank.
 */
#include "race/UIHandler.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "race/CarHandler.h"
#include "race/RoadPositionSystem.h"
#include "race/Utils.h"
#include "state/Tags.h"

namespace race {

void UIHandler::describe(engine::Describe<UIHandler>& d) {
    d.name("UIHandler");
    d.link("currentTime", &UIHandler::currentTime);
    d.link("bestTime", &UIHandler::bestTime);
    d.link("totalTime", &UIHandler::totalTime);
    d.link("numberOfCompletedLaps", &UIHandler::numberOfCompletedLaps);
    d.link("listOfRacingCars", &UIHandler::listOfRacingCars);
    d.link("userCar", &UIHandler::userCar);
    d.link("pSystem", &UIHandler::pSystem);
}

void UIHandler::onStart() {
    engine::SceneObject* player = runtime().findWithTag(state::tags::player);
    userCar = player ? player->get<CarHandler>() : nullptr;
    pSystem = runtime().findFirst<RoadPositionSystem>();
    if (userCar)
        userCar->Timer().TurnOn();
    else
        engine::log::error("UIHandler: no player truck with a CarHandler, the lap times stay blank");
    if (!pSystem) engine::log::error("UIHandler: no RoadPositionSystem, the racer list stays blank");
}

// An unlinked label is skipped, so a panel can do without some of its lines.
static void setText(const engine::Ref<engine::TextLabel>& label, const std::string& text) {
    if (label) label->text = text;
}

void UIHandler::onUpdate() {
    if (CarHandler* car = userCar.get()) {
        race::Timer& t = car->Timer();
        setText(currentTime, "Current time: " + Utils::formatTime(t.getCurretLapTime()));
        // getBestTime gives 0 until a lap is recorded, so this reads 0:00:00 throughout the first
        // lap.
        setText(bestTime, "Best time: " + Utils::formatTime(t.getBestTime()));
        setText(totalTime, "Total time: " + Utils::formatTime(t.getTotalTime()));
        if (pSystem && pSystem->isLap)
            setText(numberOfCompletedLaps, "Lap: " + std::to_string(t.getCompletedLaps()) + "/" +
                                               std::to_string(pSystem->numbersOfLaps));
        else
            setText(numberOfCompletedLaps, "");
    }
    if (!listOfRacingCars) return;
    // Emptied before the pSystem check, because the loop below appends: without this the list
    // would grow by a full set of names each frame.
    listOfRacingCars->text.clear();
    if (!pSystem) return;
    const auto& names = pSystem->GetPositionsList();
    for (std::size_t i = 0; i < names.size(); ++i)
        listOfRacingCars->text += std::to_string(i) + " " + names[i] + "\n";
}

}  // namespace race
