#include "race/UIHandler.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "race/CarHandler.h"
#include "race/RoadPositionSystem.h"
#include "race/Utils.h"
#include "state/Tags.h"

namespace race {

const engine::ComponentType& UIHandler::componentType() {
    static const engine::ComponentType t = engine::makeType<UIHandler>("UIHandler");
    return t;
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

static void setText(const engine::Ref<engine::TextLabel>& label, const std::string& text) {
    if (label) label->text = text;
}

void UIHandler::onUpdate() {
    if (CarHandler* car = userCar.get()) {
        race::Timer& t = car->Timer();
        setText(currentTime, "Current time: " + Utils::formatTime(t.getCurretLapTime()));
        setText(bestTime, "Best time: " + Utils::formatTime(t.getBestTime()));
        setText(totalTime, "Total time: " + Utils::formatTime(t.getTotalTime()));
        if (pSystem && pSystem->isLap)
            setText(numberOfCompletedLaps, "Lap: " + std::to_string(t.getCompletedLaps()) + "/" +
                                               std::to_string(pSystem->numbersOfLaps));
        else
            setText(numberOfCompletedLaps, "");
    }
    if (!listOfRacingCars) return;
    listOfRacingCars->text.clear();
    if (!pSystem) return;
    const auto& names = pSystem->GetPositionsList();
    for (std::size_t i = 0; i < names.size(); ++i)
        listOfRacingCars->text += std::to_string(i) + " " + names[i] + "\n";
}

void UIHandler::eachRef(const engine::RefVisitor& visit) {
    for (auto* r : {&currentTime, &bestTime, &totalTime, &numberOfCompletedLaps, &listOfRacingCars})
        visit(r->handleRef());
    visit(userCar.handleRef());
    visit(pSystem.handleRef());
}

}  // namespace race
