#include "vehicle/RaceCamera.h"

#include <cmath>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "vehicle/VehicleController.h"

namespace vehicle {

namespace {
struct View {
    float back;    // metres behind the target
    float height;  // metres above it
    float lookAhead;
};
constexpr View views[RaceCamera::viewCount] = {{7.0f, 2.8f, 4.0f}, {13.0f, 5.0f, 6.0f}, {12.0f, 22.0f, 3.0f}};
}  // namespace

void RaceCamera::describe(engine::Describe<RaceCamera>& d) {
    d.name("RaceCamera");
    d.link("target", &RaceCamera::target);
    d.op("changeView", &RaceCamera::changeView);
}

void RaceCamera::onStart() { follow(0.0f, true); }

void RaceCamera::onAfterUpdate() {
    bool newTarget = target && target->handle() != followed_;
    // a truck put back on the road is seen from behind at once, not swung round to
    bool jumped = false;
    if (auto* drive = target ? target->get<VehicleController>() : nullptr) {
        jumped = drive->teleports() != teleportsSeen_;
        teleportsSeen_ = drive->teleports();
    }
    follow(runtime().time().delta, !placed_ || newTarget || jumped);
}

engine::Vec3 RaceCamera::viewPlace(engine::Vec3 position, engine::Vec3 heading) const {
    const View& v = views[view_];
    return position - heading * v.back + engine::Vec3(0.0f, v.height, 0.0f);
}

void RaceCamera::follow(float dt, bool snap) {
    engine::SceneObject* t = target.get();
    if (!t) return;
    followed_ = t->handle();
    engine::Vec3 f = t->forward();
    f.y = 0.0f;
    // a truck on its side or nose has no useful heading: keep the last one
    if (glm::length(f) > 0.3f) {
        f = glm::normalize(f);
        float k = snap ? 1.0f : 1.0f - std::exp(-3.0f * dt);
        engine::Vec3 h = heading_ + (f - heading_) * k;
        if (glm::length(h) > 1e-3f) heading_ = glm::normalize(h);
    }
    engine::Vec3 goal = viewPlace(t->position(), heading_);
    engine::Vec3 now = snap ? goal : object().position();
    float k = snap ? 1.0f : 1.0f - std::exp(-followRate * dt);
    engine::Vec3 place = now + (goal - now) * k;
    object().setPosition(place);
    engine::Vec3 look = t->position() + heading_ * views[view_].lookAhead + engine::Vec3(0.0f, 1.0f, 0.0f);
    object().setRotation(engine::lookRotation(look - place));
    placed_ = true;
}

}  // namespace vehicle
