/*
 * Turns driver input into wheel commands and resistance forces for a truck body, and copies the
 * body's pose back to the scene object. useWorld links the controller to a world, and ensureBody
 * builds the body later, once that link exists. Around a physics step, prePhysics picks up outside
 * moves, reads the inputs and drives, then postPhysics writes the new pose. The pose last written
 * is kept, so that moves by game code can be told from the controller's own.
 */
#include "vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/Collider.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "vehicle/PhysicsWorld.h"
#include "vehicle/Terrain.h"
#include "vehicle/TruckBody.h"
#include "vehicle/TruckCatalog.h"

namespace vehicle {

namespace {
constexpr float reverseBelow = 1.5f;   // m/s: the brake pedal drives backwards below this
constexpr float dragPerSpeed2 = 0.9f;  // N per (m/s)^2
constexpr float rollingResistance = 0.015f;
constexpr float engineBraking = 0.01f;   // share of the brake force while coasting
constexpr float steerRate = 2.5f;        // radians per second at the wheels
constexpr float sandResistance = 0.09f;  // share of the weight, all wheels on sand
constexpr float sandGrip = 0.8f;
constexpr float wallScrub = 0.25f;         // share of the weight while touching a barrier at all
constexpr float wallScrubPerAngle = 1.2f;  // and more by the sine of the angle of the hit

// Full engine force up to 85 % of the limit, then down to none at the limit.
float taper(float ratio) { return std::clamp((1.0f - ratio) / 0.15f, 0.0f, 1.0f); }
}  // namespace

VehicleController::OwnBody::OwnBody() = default;
// Leaves the pointer null, so a copied controller has no body until ensureBody builds one for it.
VehicleController::OwnBody::OwnBody(const OwnBody&) {}
VehicleController::OwnBody::~OwnBody() = default;

void VehicleController::describe(engine::Describe<VehicleController>& d) {
    d.name("VehicleController");
    d.link("world", &VehicleController::world_);
    d.link("gasPedal", &VehicleController::gasPedal);
    d.link("brakePedal", &VehicleController::brakePedal);
    d.link("leftPedal", &VehicleController::leftPedal);
    d.link("rightPedal", &VehicleController::rightPedal);
    d.link("boostPedal", &VehicleController::boostPedal);
}

// Spring figures and tyres reach the body only when ensureBody builds it, so set them before that.
// The other figures are read again on each step.
void VehicleController::applyTruck(const TruckData& truck) {
    mass = truck.mass;
    engineForce = truck.engineForce;
    brakeForce = truck.brakeForce;
    // Km/h to m/s: 108 becomes 30.
    topSpeed = truck.topSpeedKmh / 3.6f;
    grip = truck.grip;
    maxSteer = truck.steer;
    suspension = truck.suspension;
    bump = truck.bump;
    rebound = truck.rebound;
    bodyRoll = truck.bodyRoll;
    tyres = truck.tyres;
}

// Only the ratio between upgraded and default figures is used, so the gain scales whichever truck
// is loaded. It multiplies the current fields: call it after applyTruck, which overwrites them,
// and once, because a second call compounds the gain.
void VehicleController::applyUpgrade(int level) {
    TruckData plain;
    const TruckData more = upgraded(plain, level);
    engineForce *= more.engineForce / plain.engineForce;
    topSpeed *= more.topSpeedKmh / plain.topSpeedKmh;
}

void VehicleController::onCreate() {
    // the runtime's trigger volumes (walls, pickups, checkpoints) see the chassis through it
    if (!get<engine::BoxCollider>()) {
        auto& box = object().add<engine::BoxCollider>();
        box.center = engine::Vec3(0.0f, TruckShape::boxLift, 0.0f);
        box.size = 2.0f * engine::Vec3(TruckShape::halfWidth, TruckShape::halfHeight, TruckShape::halfLength);
        box.movable = true;
    }
    if (auto* w = runtime().findFirst<PhysicsWorld>()) useWorld(*w);
}

void VehicleController::onEnable() { steerAngle_ = 0.0f; }

void VehicleController::onDestroy() { leaveWorld(); }

// Joining the same world again does nothing, so the truck is not registered twice. A change of
// world drops the old body first, since it was built on the old world's Bullet state.
void VehicleController::useWorld(PhysicsWorld& world) {
    if (world_.get() == &world) return;
    leaveWorld();
    world_ = &world;
    world.registerVehicle(*this);
}

void VehicleController::leaveWorld() {
    body_.ptr.reset();
    world_ = nullptr;
}

// Raises a point to ride height above the ground if it is lower; a higher one is kept, so a truck
// placed in the air starts there.
engine::Vec3 VehicleController::settled(engine::Vec3 p) const {
    if (PhysicsWorld* w = world_.get())
        p.y = std::max(p.y, w->ground().height(p.x, p.z) + TruckShape::rideHeight);
    return p;
}

void VehicleController::ensureBody() {
    if (body_ || !world_) return;
    body_.ptr = std::make_unique<TruckBody>(world_->bullet(), world_->ground(), settled(object().position()),
                                            object().rotation(), mass,
                                            Suspension{suspension, bump, rebound, bodyRoll}, tyres);
    // Settling may have lifted the truck. Unless that pose is recorded, the check in prePhysics
    // would take the lift for a move by game code.
    writeObject();
}

void VehicleController::setInWorld(bool on) {
    if (on) ensureBody();
    if (body_) body_->setInWorld(on);
}

void VehicleController::writeObject() {
    object().setPosition(body_->position());
    object().setRotation(body_->rotation());
    // Read back from the object after the setters, because prePhysics compares local values
    // exactly and a rounding difference would count as a teleport.
    writtenPosition_ = object().local.position;
    writtenRotation_ = object().local.rotation;
}

// Without a body only the object moves, and ensureBody settles it later. With one, writeObject
// records the new pose, so prePhysics does not teleport and count the same move again.
void VehicleController::teleport(engine::Vec3 position, engine::Quat rotation, bool keepVelocity) {
    ++teleports_;
    if (!body_) {
        object().setPosition(position);
        object().setRotation(rotation);
        return;
    }
    body_->teleport(settled(position), rotation, keepVelocity);
    writeObject();
}

PhysicsWorld* VehicleController::world() const { return world_.get(); }

float VehicleController::speed() const { return body_ ? body_->forwardSpeed() : 0.0f; }
engine::Vec3 VehicleController::velocity() const { return body_ ? body_->velocity() : engine::Vec3(0.0f); }
engine::Vec3 VehicleController::angularVelocity() const {
    return body_ ? body_->angularVelocity() : engine::Vec3(0.0f);
}
int VehicleController::wheelsOnGround() const { return body_ ? body_->wheelsOnGround() : 0; }
float VehicleController::wheelSlip(int wheel) const {
    return body_ && wheel >= 0 && wheel < 4 ? body_->wheelSlip(wheel) : 0.0f;
}
float VehicleController::wheelSpring(int wheel) const {
    return body_ && wheel >= 0 && wheel < 4 ? body_->wheelCompression(wheel) : 0.0f;
}
float VehicleController::suspensionLength(int wheel) const {
    if (body_ && wheel >= 0 && wheel < 4) return body_->suspensionLength(wheel);
    // Height of the mount above the ground at rest, less the wheel radius; also the answer for a
    // wheel index outside 0 to 3.
    return TruckShape::wheelY + TruckShape::rideHeight - TruckShape::wheelRadius;
}

// One long gear: the engine turns with the wheels, and spins up when the tyres let go.
float VehicleController::revs() const {
    if (!body_) return 0.0f;
    // Slip of the rear wheels counts only in proportion to load_, so sliding off the gas does not
    // raise the revs. Half of top speed without slip gives 0.15 + 0.425 = 0.575.
    float spin = std::max(body_->wheelSlip(2), body_->wheelSlip(3));
    return std::clamp(0.15f + 0.85f * std::fabs(speed()) / topSpeed + 0.3f * spin * load_, 0.0f, 1.0f);
}

void VehicleController::prePhysics(float dt) {
    ensureBody();
    if (!body_) return;
    // game code moved the truck (a respawn): the body goes there, keeping its velocity
    if (object().local.position != writtenPosition_ || object().local.rotation != writtenRotation_) {
        ++teleports_;
        body_->teleport(settled(object().position()), object().rotation(), true);
        writeObject();
    }
    body_->setMass(mass);
    if (!enabled()) {
        WheelCommand hold;
        // brakeForce covers four wheels, so each gets a quarter, and dt turns force into impulse:
        // 26000 N over 1/60 s is about 108 N s per wheel.
        hold.brakeImpulse = 0.25f * brakeForce * dt;
        hold.steerRadians = steerAngle_;
        hold.frictionSlip = Tyres::roadGrip * grip;
        body_->command(hold);
        body_->stopHorizontal();
        return;
    }
    readInputs(dt);
    drive(dt);
}

void VehicleController::postPhysics() {
    if (!body_) return;
    // The step may have set the held truck moving again, so the stop from prePhysics is repeated.
    if (!enabled()) body_->stopHorizontal();
    writeObject();
}

void VehicleController::drive(float dt) {
    float v = body_->forwardSpeed();
    float g = std::clamp(gas, 0.0f, 1.0f);
    float b = std::clamp(brake, 0.0f, 1.0f);
    float top = topSpeed * (boost ? boostTopSpeed : 1.0f);
    float force = engineForce * (boost ? boostForce : 1.0f);

    sand_ = sandShare();
    WheelCommand c;
    // Two wheels on sand scale the grip by 0.9, all four by 0.8.
    c.frictionSlip = Tyres::roadGrip * grip * (1.0f - (1.0f - sandGrip) * sand_);
    // The order decides: above 1.5 m/s the brake wins even with the gas held, below it the brake
    // alone reverses. Both pedals together below that speed give no drive.
    if (b > 0.0f && v > reverseBelow) {
        c.brakeImpulse = 0.25f * brakeForce * b * dt;
    } else if (b > 0.0f && g == 0.0f) {
        // Rolling forwards makes the ratio negative, which taper clamps to full force. With a
        // limit of 8 m/s, 7.4 m/s backwards leaves half. Boost has no effect in reverse.
        c.engineForce = -0.6f * engineForce * b * taper(-v / reverseSpeed);
    } else if (g > 0.0f && b == 0.0f) {
        // When boost ends above the normal top speed, taper gives zero and resistance alone slows
        // the truck.
        c.engineForce = force * g * taper(v / top);
    } else if (std::fabs(v) < 0.5f) {
        // standing with no pedal: a light parking brake, so the truck does not creep
        c.brakeImpulse = 0.1f * brakeForce * dt;
    } else if (g == 0.0f && b == 0.0f) {
        c.brakeImpulse = engineBraking * brakeForce * dt;
    }

    // Lock shrinks with speed: 32 degrees standing, 16 at 22 m/s.
    float lock = glm::radians(maxSteer) / (1.0f + std::fabs(v) / 22.0f);
    float wanted = std::clamp(steer, -1.0f, 1.0f) * lock;
    // At 1/60 s this is about 2.4 degrees a step, so a key press does not snap the wheels over.
    float stepMax = steerRate * dt;
    steerAngle_ += std::clamp(wanted - steerAngle_, -stepMax, stepMax);
    c.steerRadians = steerAngle_;
    body_->command(c);
    // Boost can ask for more than engineForce, hence the upper clamp.
    load_ = engineForce > 0.0f ? std::clamp(std::fabs(c.engineForce) / engineForce, 0.0f, 1.0f) : 0.0f;

    engine::Vec3 vel = body_->velocity();
    vel.y = 0.0f;
    float s = glm::length(vel);
    // The direction vel / s needs a speed above zero, and near standstill the push could drive the
    // truck backwards.
    if (s > 0.3f) {
        float weight = body_->mass() * 9.81f;
        // For 2000 kg at 20 m/s: 360 N of air drag, 294 N of rolling, and 1766 N more with all
        // wheels on sand.
        float resist = dragPerSpeed2 * s * s + (rollingResistance + sandResistance * sand_) * weight;
        // Scraping a barrier scrubs speed by the angle of the hit and for as long as the
        // truck stays on it, so riding the wall is always slower than driving the line.
        engine::Vec3 wall = body_->barrierContact();
        if (glm::length(wall) > 0.5f) {
            // Sine of the angle between travel and wall: sliding along it gives 0 and costs 0.25
            // of the weight, a 30 degree hit gives 0.5 and costs 0.85.
            float into = std::fabs(glm::dot(vel / s, wall));
            resist += (wallScrub + wallScrubPerAngle * into) * weight;
        }
        body_->push(-vel / s * resist);
    }
}

// Zero without terrain or body, so the truck then drives as on road.
float VehicleController::sandShare() const {
    PhysicsWorld* w = world_.get();
    const Terrain* terrain = w ? w->ground().terrain : nullptr;
    if (!terrain || !body_) return 0.0f;
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        engine::Vec3 p = body_->wheelContact(i);
        if (terrain->surface(p.x, p.z) == Surface::sand) ++n;
    }
    return static_cast<float>(n) / 4.0f;
}

}  // namespace vehicle
