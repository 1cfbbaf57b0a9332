#include "vehicle/AIDriver.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "state/Keys.h"
#include "state/Tags.h"
#include "vehicle/PhysicsWorld.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WaypointRoute.h"

namespace vehicle {

void AIDriver::describe(engine::Describe<AIDriver>& d) {
    d.name("AIDriver");
    d.link("player", &AIDriver::player_);
}

void AIDriver::onStart() {
    difficulty_ = runtime().prefs().getString(state::keys::Difficulty);
    if (engine::SceneObject* p = runtime().findWithTag(state::tags::player))
        player_ = p->get<VehicleController>();
}

// Behind the player's truck by 100 m or more: the most catch-up; as far ahead: the least.
float AIDriver::paceFor(const VehicleController& controller) const {
    const VehicleController* player = player_.get();
    PhysicsWorld* world = controller.world();
    WaypointRoute* route = world ? world->route() : nullptr;
    if (catchUp <= 0.0f || !player || !player->object().activeInHierarchy() || !route || route->size() < 3)
        return 1.0f;
    int n = route->size();
    int gap = route->nearest(player->object().position()) - route->nearest(controller.object().position());
    gap = ((gap % n) + n + n / 2) % n - n / 2;  // waypoints the player is ahead, -n/2..n/2
    float metres = static_cast<float>(gap) * glm::length(route->at(1) - route->at(0));
    return 1.0f + catchUp * std::clamp(metres / 100.0f, -1.0f, 1.0f);
}

void AIDriver::drive(VehicleController& controller, float dt) {
    PhysicsWorld* world = controller.world();
    WaypointRoute* route = world ? world->route() : nullptr;
    const DriverFigures::Difficulty difficulty =
        route ? route->drivers.difficulty(difficulty_) : DriverFigures().normal;
    follower_.racer = true;
    follower_.seed = seed;
    follower_.pace = paceFor(controller) * difficulty.pace;
    controller.followRoute(follower_, skill * difficulty.skill, waypointPassRadius, dt);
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
