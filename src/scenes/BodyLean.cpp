#include "scenes/BodyLean.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "vehicle/TruckBody.h"
#include "vehicle/VehicleController.h"

namespace scenes {

void BodyLean::describe(engine::Describe<BodyLean>& d) { d.name("BodyLean"); }

float BodyLean::springRoll(const float (&lengths)[4]) {
    // longer springs on the left than on the right hold the left side up: rolled right
    float drop = 0.5f * ((lengths[0] + lengths[2]) - (lengths[1] + lengths[3]));
    return glm::degrees(std::atan2(drop, 2.0f * vehicle::TruckShape::wheelX));
}

float BodyLean::drawnRoll(float springRoll) {
    float most = std::max(std::fabs(springRoll), mostDegrees);
    return std::clamp(gain * springRoll, -most, most);
}

void BodyLean::onUpdate() {
    auto* drive = get<vehicle::VehicleController>();
    if (!drive) return;
    engine::SceneObject* body = object().child("Body");
    if (!body) return;
    float lengths[4];
    for (int w = 0; w < 4; ++w) lengths[w] = drive->suspensionLength(w);
    float roll = springRoll(lengths);
    float extra = glm::radians(drawnRoll(roll) - roll);
    // about the line through the axles (the model's body stands on the ground under them), so the body sways
    // over its wheels and the sills barely move; a positive roll about the nose axis lifts the right side,
    // hence minus
    if (!rest_) rest_ = body->local.position;
    const engine::Vec3 pivot = *rest_ + engine::Vec3(0.0f, vehicle::TruckShape::wheelRadius, 0.0f);
    engine::Quat lean = glm::angleAxis(-extra, engine::Vec3(0.0f, 0.0f, 1.0f));
    body->local.rotation = lean;
    body->local.position = pivot + lean * (*rest_ - pivot);
}

}  // namespace scenes
