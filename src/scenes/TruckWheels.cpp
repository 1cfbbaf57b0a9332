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
    engine::Vec3 hubs[2][2]{};  // [front][right], in the truck's frame
    for (const auto& child : object().children()) {
        if (child->name.rfind("Wheel", 0) != 0) continue;
        bool front = child->local.position.z > 0.0f;
        bool right = child->local.position.x > 0.0f;
        engine::Quat spin = glm::angleAxis(roll_, engine::Vec3(1, 0, 0));
        child->local.rotation = front ? engine::yawRotation(glm::degrees(steer)) * spin : spin;
        // the model's wheels stand where the physics mounts them, so only the height moves
        child->local.position.y =
            vehicle::TruckShape::wheelY - drive->suspensionLength((front ? 0 : 2) + (right ? 1 : 0));
        hubs[front][right] = child->local.position;
    }
    // a solid axle runs from hub to hub, tilting when one wheel rides higher than the other
    for (const auto& child : object().children()) {
        if (child->name.rfind("Axle", 0) != 0) continue;
        const auto& hub = hubs[child->local.position.z > 0.0f];
        engine::Vec3 across = hub[1] - hub[0];
        child->local.position.y = 0.5f * (hub[0].y + hub[1].y);
        child->local.rotation = glm::angleAxis(std::atan2(across.y, across.x), engine::Vec3(0, 0, 1));
    }
}

}  // namespace scenes
