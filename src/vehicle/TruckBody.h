#pragma once

#include <memory>

#include "engine/Math.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btRaycastVehicle;

namespace vehicle {

struct Ground;

// Chassis and wheel layout of every truck: a chassis box lifted above the body origin, so
// the centre of mass sits low, and four raycast wheels.
struct TruckShape {
    static constexpr float halfWidth = 1.1f;
    static constexpr float halfHeight = 0.5f;
    static constexpr float halfLength = 2.6f;
    static constexpr float boxLift = 0.5f;  // box centre above the body origin
    static constexpr float wheelRadius = 0.5f;
    static constexpr float restLength = 0.5f;
    static constexpr float wheelX = 1.0f;
    static constexpr float wheelZ = 1.7f;
    static constexpr float wheelY = 0.3f;  // wheel mounts above the body origin
    // Height of the body origin above the ground when the truck rests on its wheels.
    static constexpr float rideHeight = 0.62f;
    // Newtons a spring pushes at most, per kg of truck: 40,000 N for a 2000 kg truck.
    static constexpr float springForcePerKg = 20.0f;
};

// How a truck's tyres grip (assets/trucks.json); its grip figure scales the budget. The
// defaults are the starting truck's.
struct Tyres {
    static constexpr float roadGrip = 1.32f;    // friction on the packed dirt road at grip 1
    static constexpr float sideDamping = 0.2f;  // share of a wheel's side slip taken out a step
    static constexpr float slowSpeed = 3.0f;    // m/s: below this slip angles are not measured
    float rearDrive = 0.9f;                     // share of the engine force at the rear wheels
    float driveBite = 2.8f;                     // how much more drive than side force uses
    float peakSlip = 0.12f;                     // radians of slip angle where side grip peaks
    float slideSlip = 0.4f;                     // and where it has fallen to the sliding share
    float slideGrip = 0.85f;                    // share of the grip left to a sliding tyre
};

// What the driving code asks of the wheels in one step.
struct WheelCommand {
    float engineForce = 0.0f;   // newtons for the whole truck, negative backwards
    float brakeImpulse = 0.0f;  // per wheel, newton seconds per step
    float steerRadians = 0.0f;  // front wheels, positive to the right
    float frictionSlip = Tyres::roadGrip;
};

// The springs and dampers of one truck (assets/trucks.json).
struct Suspension {
    float stiffness = 30.0f;  // per kg of truck, so a heavy truck sits as high as a light one
    float bump = 3.3f;        // damping as the spring is pressed in
    float rebound = 5.5f;     // and as it stretches again
    float roll = 0.1f;        // share of the sideways force that rolls the body
};

// The Bullet side of one truck: rigid chassis plus btRaycastVehicle. Lives in one world.
class TruckBody {
public:
    TruckBody(btDiscreteDynamicsWorld& world, const Ground& ground, engine::Vec3 position,
              engine::Quat rotation, float mass, const Suspension& suspension = {}, const Tyres& tyres = {});
    ~TruckBody();
    TruckBody(const TruckBody&) = delete;
    TruckBody& operator=(const TruckBody&) = delete;

    void setInWorld(bool on);
    bool inWorld() const { return inWorld_; }

    void command(const WheelCommand& c);
    void setMass(float mass);
    void teleport(engine::Vec3 position, engine::Quat rotation, bool keepVelocity);
    void stopHorizontal();

    engine::Vec3 position() const;
    engine::Quat rotation() const;
    engine::Vec3 velocity() const;
    void setVelocity(engine::Vec3 v);
    engine::Vec3 angularVelocity() const;
    float forwardSpeed() const;  // m/s, negative when rolling backwards
    int wheelsOnGround() const;
    float mass() const { return mass_; }
    // Applies a force at the centre of mass for the next step (drag).
    void push(engine::Vec3 force);
    // The horizontal direction from a barrier the chassis touches into the truck, or zero
    // when it touches none.
    engine::Vec3 barrierContact() const;
    // Where each wheel touches the ground (its rest place when it is in the air).
    engine::Vec3 wheelContact(int wheel) const;
    // 0 while the wheel's tyre grips, up to 1 when it slides freely (0 in the air).
    float wheelSlip(int wheel) const;
    // How far the wheel's spring is pressed in, 0 fully stretched to 1 fully pressed.
    float wheelCompression(int wheel) const;
    // Metres from the wheel's mount down to its centre as the last step found it: shorter
    // as the spring is pressed in, the rest length while the wheel is in the air.
    float suspensionLength(int wheel) const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    btDiscreteDynamicsWorld* world_;
    float mass_;
    bool inWorld_ = false;
};

}  // namespace vehicle
