#include "scenes/TruckWheels.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/Runtime.h"
#include "vehicle/TruckBody.h"
#include "vehicle/VehicleController.h"

namespace scenes {

void TruckWheels::describe(engine::Describe<TruckWheels>& d) { d.name("TruckWheels"); }

void TruckWheels::onUpdate() {
    auto* drive = get<vehicle::VehicleController>();
    if (!drive) return;
    roll_ = std::fmod(roll_ + drive->speed() * runtime().time().delta / vehicle::TruckShape::wheelRadius,
                      glm::two_pi<float>());
    // the angle the tyres have, which narrows with speed, not the full lock asked for
    float steer = drive->steerAngle();
    for (const auto& child : object().children()) {
        if (child->name.rfind("Wheel", 0) != 0) continue;
        bool front = child->local.position.z > 0.0f;
        bool right = child->local.position.x > 0.0f;
        engine::Quat spin = glm::angleAxis(roll_, engine::Vec3(1, 0, 0));
        child->local.rotation = front ? engine::yawRotation(glm::degrees(steer)) * spin : spin;
        // the model's wheels stand where the physics mounts them, so only the height moves
        child->local.position.y =
            vehicle::TruckShape::wheelY - drive->suspensionLength((front ? 0 : 2) + (right ? 1 : 0));
    }
}

}  // namespace scenes
