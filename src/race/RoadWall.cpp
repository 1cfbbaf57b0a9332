/*
 * Advances a truck's progress along the numbered walls: entering only writes a log line, while
 * leaving sets lastPointIndex, which RoadPositionSystem compares right after the lap when it ranks
 * the trucks.
 */
#include "race/RoadWall.h"

#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "race/CarHandler.h"

namespace race {

void RoadWall::describe(engine::Describe<RoadWall>& d) { d.name("RoadWall"); }

static CarHandler* headingHere(engine::BoxCollider& other, int wallIndex) {
    CarHandler* car = other.object().get<CarHandler>();
    // A wall that isn't the truck's next one ignores it, so driving back through a wall already
    // passed changes no progress.
    if (!car || car->getNextPointIndex(car->lastPointIndex) != wallIndex) return nullptr;
    return car;
}

void RoadWall::onTriggerEnter(engine::BoxCollider& other) {
    if (headingHere(other, wallIndex)) engine::log::info("Roadwall");
}

void RoadWall::onTriggerLeave(engine::BoxCollider& other) {
    CarHandler* car = headingHere(other, wallIndex);
    if (!car) return;
    // The wall's forward axis points back up the road, so the far side is behind it.
    float side = glm::dot(object().forward(), other.object().position() - object().position());
    if (side < 0.0f) {
        car->lastPointIndex = wallIndex;
        ++car->wallsSinceLap;
    } else {
        car->lastPointIndex = wallIndex - 1;
    }
}

}  // namespace race
