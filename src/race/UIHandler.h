#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class TextLabel;
}

namespace race {

class CarHandler;
class RoadPositionSystem;

// The race info panel: the player's lap times and laps, and every racer in ranking order.
class UIHandler : public engine::ComponentOf<UIHandler> {
public:
    static void describe(engine::Describe<UIHandler>& d);

    engine::Ref<engine::TextLabel> currentTime;
    engine::Ref<engine::TextLabel> bestTime;
    engine::Ref<engine::TextLabel> totalTime;
    engine::Ref<engine::TextLabel> numberOfCompletedLaps;
    engine::Ref<engine::TextLabel> listOfRacingCars;
    engine::Ref<CarHandler> userCar;
    engine::Ref<RoadPositionSystem> pSystem;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace race
