#pragma once

#include "engine/Component.h"

namespace vehicle {

// The computer driver: drives its truck's VehicleController along the track's waypoint
// route. Added to a truck at run time or placed on it; disabling it lets the truck roll out.
class AIDriver : public engine::ComponentOf<AIDriver> {
public:
    static const engine::ComponentType& componentType();

    float waypointPassRadius = 8.0f;  // metres: a waypoint counts as reached inside it
    float skill = 1.0f;               // share of the truck's top speed it dares
};

}  // namespace vehicle
