#include "vehicle/AIDriver.h"

#include "engine/SceneObject.h"
#include "vehicle/VehicleController.h"

namespace vehicle {

const engine::ComponentType& AIDriver::componentType() {
    static const auto t = engine::makeType<AIDriver>("AIDriver");
    return t;
}

void AIDriver::drive(VehicleController& controller, float dt) {
    controller.followRoute(follower_, skill, waypointPassRadius, dt);
}

// Picks the route up from where the truck is now, which may be far from where it was.
void AIDriver::onEnable() { follower_.reset(); }

// The truck rolls out: nothing holds the pedals any more.
void AIDriver::onDisable() {
    if (auto* c = get<VehicleController>()) {
        c->gas = 0.0f;
        c->brake = 0.0f;
        c->steer = 0.0f;
        c->boost = false;
    }
}

}  // namespace vehicle
