#include "vehicle/CameraEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/Render.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "vehicle/RaceCamera.h"
#include "vehicle/TruckEffects.h"
#include "vehicle/VehicleController.h"

namespace vehicle {

void CameraEffects::describe(engine::Describe<CameraEffects>& d) {
    d.name("CameraEffects");
    d.value("shakeLevel", &CameraEffects::shakeLevel);
}

void CameraEffects::onAfterUpdate() {
    auto* cam = get<engine::Camera>();
    auto* follow = get<RaceCamera>();
    engine::SceneObject* target = follow ? follow->target.get() : nullptr;
    if (!cam) return;
    const float dt = runtime().time().delta;
    auto* truck = target ? target->get<VehicleController>() : nullptr;
    auto* effects = target ? target->get<TruckEffects>() : nullptr;
    if (!runtime().renderSettings().effects || !truck) {
        cam->extraFieldOfView = 0.0f;
        cam->shake = engine::Vec3(0.0f);
        return;
    }
    // The speed cue starts at half the top speed, so everyday driving keeps its usual view.
    float share = std::clamp((truck->speed() / std::max(truck->topSpeed, 1.0f) - 0.5f) * 2.0f, 0.0f, 1.0f);
    float wanted = speedWidening * share + (truck->boost ? nitroWidening : 0.0f);
    widening_ += (wanted - widening_) * (1.0f - std::exp(-4.0f * dt));
    cam->extraFieldOfView = widening_;

    if (effects) {
        // a new target's earlier hits are not news
        if (target->handle() != targetSeen_) hitsSeen_ = effects->hits();
        targetSeen_ = target->handle();
        if (effects->hits() != hitsSeen_) {
            hitsSeen_ = effects->hits();
            trauma_ = std::min(1.0f, trauma_ + effects->lastHit() / 12.0f);
        }
    }
    trauma_ = std::max(0.0f, trauma_ - 1.4f * dt);
    // Squared, so small knocks barely move the view and hard ones jolt it.
    float amount = shakeMetres * trauma_ * trauma_;
    float t = static_cast<float>(runtime().time().time);
    cam->shake =
        amount * engine::Vec3(std::sin(t * 47.0f), std::sin(t * 61.0f + 1.3f), std::sin(t * 53.0f + 2.1f));
}

}  // namespace vehicle
