#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "vehicle/RouteFollower.h"

namespace vehicle {

class VehicleController;

// The computer driver: drives its truck's VehicleController along the track's waypoint
// route. Added to a truck at run time or placed on it; disabling it lets the truck roll out.
class AIDriver : public engine::ComponentOf<AIDriver> {
public:
    static void describe(engine::Describe<AIDriver>& d);

    float waypointPassRadius = 8.0f;  // metres: a waypoint counts as reached inside it
    float skill = 1.0f;               // how close to the limit it drives (the track file's)
    std::uint32_t seed = 1;           // its mistakes; the same seed drives the same race
    // Most it speeds up when far behind the player's truck, or eases off when far ahead.
    float catchUp = 0.0f;

    // One physics step of driving; called by the truck's controller while both are enabled.
    void drive(VehicleController& controller, float dt);
    RouteFollower& follower() { return follower_; }

    void onStart() override;
    void onEnable() override;
    void onDisable() override;

private:
    float paceFor(const VehicleController& controller) const;

    RouteFollower follower_;
    std::string difficulty_;  // the setting; its figures come with the route
    engine::Ref<VehicleController> player_;
};

}  // namespace vehicle
