#include "race/RespawnCheckPoints.h"

#include "engine/Collider.h"
#include "engine/SceneObject.h"
#include "state/Tags.h"
#include "vehicle/VehicleController.h"

namespace race {

void RespawnCheckPoints::describe(engine::Describe<RespawnCheckPoints>& d) {
    d.name("RespawnCheckPoints");
    d.op("Respawn", &RespawnCheckPoints::Respawn);
}

// A reset before the first checkpoint goes back to the start spot.
void RespawnCheckPoints::onStart() {
    Ob = object().position();
    rot = object().rotation();
}

// No ordering on purpose: driving back through an earlier checkpoint makes it the one.
void RespawnCheckPoints::onTriggerEnter(engine::BoxCollider& other) {
    if (other.object().tag != state::tags::checkPoint) return;
    Ob = other.object().position();
    rot = other.object().rotation();
}

// The truck stands still at the checkpoint: a reset never carries the speed or spin it
// had (sliding on backwards at the old speed), and the follow camera starts behind it.
void RespawnCheckPoints::Respawn() {
    if (auto* drive = get<vehicle::VehicleController>()) {
        drive->teleport(Ob, rot, false);
        return;
    }
    object().setPosition(Ob);
    object().setRotation(rot);
}

}  // namespace race
