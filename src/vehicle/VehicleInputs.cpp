#include <algorithm>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "vehicle/AIDriver.h"
#include "vehicle/PhysicsWorld.h"
#include "vehicle/TouchPedal.h"
#include "vehicle/TruckBody.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WaypointRoute.h"

// Where a truck's pedals come from: its computer driver, the autopilot, or the player.
namespace vehicle {

void VehicleController::readInputs(float dt) {
    AIDriver* ai = get<AIDriver>();
    if (ai && ai->isActiveAndEnabled()) {
        ai->drive(*this, dt);
        drivenByRoute_ = true;
        return;
    }
    if (autopilot) {
        followRoute(autopilot_, autopilotSkill, autopilotPassRadius, dt);
        drivenByRoute_ = true;
        return;
    }
    if (drivenByRoute_) {  // the driver let go: the truck rolls out
        drivenByRoute_ = false;
        autopilot_.reset();
        gas = brake = steer = 0.0f;
        boost = false;
    }
    if (!gasPedal && !brakePedal && !leftPedal && !rightPedal && !boostPedal && !readsKeyboard) return;
    const engine::Input& in = runtime().input();
    auto key = [&](const char* a, const char* b) { return readsKeyboard && (in.held(a) || in.held(b)); };
    auto pedal = [](const engine::Ref<TouchPedal>& p) { return p && p->pressing; };
    gas = pedal(gasPedal) || key("Up", "W") ? 1.0f : 0.0f;
    brake = pedal(brakePedal) || key("Down", "S") ? 1.0f : 0.0f;
    auto steerPedal = [](const engine::Ref<TouchPedal>& p) { return p && p->pressing ? p->amount : 0.0f; };
    float right = key("Right", "D") ? 1.0f : steerPedal(rightPedal);
    float left = key("Left", "A") ? 1.0f : steerPedal(leftPedal);
    steer = right - left;
    boost = pedal(boostPedal) || (readsKeyboard && in.held("Space"));
}

void VehicleController::followRoute(RouteFollower& follower, float skill, float passRadius, float dt) {
    PhysicsWorld* w = world_.get();
    WaypointRoute* route = w ? w->route() : nullptr;
    if (!route || route->size() < 3 || !body_) {
        gas = brake = steer = 0.0f;
        boost = false;
        return;
    }
    follower.skill = skill;
    follower.passRadius = passRadius;
    TruckView view;
    const engine::SceneObject& o = object();
    view.position = o.position();
    view.forward = o.forward();
    view.right = o.right();
    view.up = o.up();
    view.velocity = body_->velocity();
    view.speed = body_->forwardSpeed();
    view.topSpeed = topSpeed;
    view.grip = grip;
    others_.clear();
    for (const auto& ref : w->vehicles()) {
        VehicleController* v = ref.get();
        if (!v || v == this || !v->hasBody() || !v->object().activeInHierarchy()) continue;
        others_.push_back({v->object().position(), v->velocity()});
    }
    RouteStep s = follower.update(view, *route, others_, dt);
    if (s.respawn) teleport(s.respawnPosition, s.respawnRotation, false);
    gas = s.inputs.gas;
    // a driver who feels the tail go eases off the gas until the rear tyres grip again; the
    // less skilled, the later they feel it and the harder they lift, where a clean driver
    // only trims the gas and keeps the drive
    float rearSlide = std::max(body_->wheelSlip(2), body_->wheelSlip(3));
    float lift = 2.0f * (1.0f + 15.0f * std::max(0.0f, 1.0f - skill)) * (rearSlide - 0.05f);
    gas *= std::clamp(1.0f - lift, 0.2f, 1.0f);
    brake = s.inputs.brake;
    steer = s.inputs.steer;
    boost = s.inputs.boost;
}

}  // namespace vehicle
