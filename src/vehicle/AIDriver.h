#pragma once

#include "engine/Component.h"
#include "vehicle/RouteFollower.h"

namespace vehicle {

class VehicleController;

// The computer driver: drives its truck's VehicleController along the track's waypoint
// route. Added to a truck at run time or placed on it; disabling it lets the truck roll out.
class AIDriver : public engine::ComponentOf<AIDriver> {
public:
    static const engine::ComponentType& componentType();

    float waypointPassRadius = 8.0f;  // metres: a waypoint counts as reached inside it
    float skill = 1.0f;               // share of the truck's top speed it dares

    // One physics step of driving; called by the truck's controller while both are enabled.
    void drive(VehicleController& controller, float dt);
    RouteFollower& follower() { return follower_; }

    void onEnable() override;
    void onDisable() override;

private:
    RouteFollower follower_;
};

}  // namespace vehicle
