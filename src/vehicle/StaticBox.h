#pragma once

#include "engine/Math.h"

namespace vehicle {

// A static box the physics world holds (a barrier piece): centre, half extents, orientation.
struct StaticBox {
    engine::Vec3 center{0.0f};
    engine::Vec3 halfExtents{0.5f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace vehicle
