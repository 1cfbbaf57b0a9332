/*
 * Hands this layer's component types to the registry one by one; a new component type needs its
 * own line here besides its header, or this call will not register it.
 */
#include "vehicle/Components.h"

#include "engine/Registry.h"
#include "vehicle/AIDriver.h"
#include "vehicle/CameraEffects.h"
#include "vehicle/PhysicsWorld.h"
#include "vehicle/RaceCamera.h"
#include "vehicle/TouchPedal.h"
#include "vehicle/TruckEffects.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WaypointRoute.h"

namespace vehicle {

void registerComponents(engine::Registry& registry) {
    registry.add<PhysicsWorld>();
    registry.add<WaypointRoute>();
    registry.add<VehicleController>();
    registry.add<AIDriver>();
    registry.add<RaceCamera>();
    registry.add<TouchPedal>();
    registry.add<TruckEffects>();
    registry.add<CameraEffects>();
}

}  // namespace vehicle
