#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "state/CrossScene.h"

namespace engine {
class BoxCollider;
}

namespace race {

class CarHandler;
class RoadWall;

// Counts laps on the wall that serves as the line, tells the lap board about last laps and
// finishes, and stops a computer truck that has finished. Added by the ranking system.
class FinishLine : public engine::ComponentOf<FinishLine>, public state::FinishLine {
public:
    static void describe(engine::Describe<FinishLine>& d);

    int numbersOfLaps = 1;
    engine::Ref<RoadWall> roadWall;
    engine::Ref<CarHandler> crossedCar;

    void onCreate() override;
    void onTriggerEnter(engine::BoxCollider& other) override;

private:
    static bool lapDriven(const CarHandler& c);
    bool reportedBoard_ = false;  // a missing lap board is said once, not at every passage
};

}  // namespace race
