#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "vehicle/RouteFollower.h"
#include "vehicle/TruckBody.h"

namespace vehicle {

class PhysicsWorld;
class TouchPedal;
struct TruckData;

// The driving component of a truck, a raycast vehicle in the scene's PhysicsWorld. While
// disabled it holds the truck still (brakes on, no drive). Inputs come from an enabled
// computer driver on the truck, else from the autopilot, else from the touch pedals and
// the keyboard; with none of these the input fields are left as game code set them.
class VehicleController : public engine::ComponentOf<VehicleController> {
public:
    static void describe(engine::Describe<VehicleController>& d);

    // inputs of this step: gas and brake 0..1, steer -1 (left) .. 1 (right). Brake while
    // (nearly) stopped drives backwards.
    float gas = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    bool boost = false;

    engine::Ref<TouchPedal> gasPedal;
    engine::Ref<TouchPedal> brakePedal;
    engine::Ref<TouchPedal> leftPedal;
    engine::Ref<TouchPedal> rightPedal;
    engine::Ref<TouchPedal> boostPedal;
    bool readsKeyboard = false;

    // Drives along the track's route without a computer-driver component on the truck.
    bool autopilot = false;
    float autopilotSkill = 1.0f;
    float autopilotPassRadius = 8.0f;

    // Driving figures (assets/trucks.json, see applyTruck).
    float mass = 2000.0f;         // kg
    float engineForce = 9000.0f;  // N
    float brakeForce = 26000.0f;  // N, all wheels together
    float topSpeed = 30.0f;       // m/s
    float reverseSpeed = 8.0f;    // m/s
    float grip = 1.0f;            // scales tyre friction
    float maxSteer = 32.0f;       // degrees at the front wheels when slow
    float suspension = 30.0f;     // spring stiffness per kg (read when the body is built)
    float bump = 3.3f;
    float rebound = 5.5f;
    float bodyRoll = 0.1f;
    Tyres tyres;                 // read when the body is built
    float boostForce = 2.6f;     // engine force factor while boosting
    float boostTopSpeed = 1.3f;  // top speed factor while boosting

    void applyTruck(const TruckData& truck);
    // The garage's speed upgrades (0 to 2 bought): more power and a higher top speed.
    void applyUpgrade(int level);

    // Forward speed in m/s (negative backwards), world velocity, wheels touching ground.
    float speed() const;
    engine::Vec3 velocity() const;
    engine::Vec3 angularVelocity() const;  // radians per second about each world axis
    int wheelsOnGround() const;
    // For the sound and the dust: how fast the engine turns, 0 idle to 1 at the limiter;
    // how hard it pulls, 0 off the gas to 1 at full power; each wheel's slide, 0 gripping
    // to 1 sliding freely (wheels 0, 1 front left and right, 2, 3 rear), and how far its
    // spring is pressed in, 0 stretched (or in the air) to 1 pressed fully.
    float revs() const;
    float load() const { return load_; }
    float wheelSlip(int wheel) const;
    float wheelSpring(int wheel) const;
    // Metres from the wheel's mount (TruckShape::wheelY above the body origin) down to its
    // centre, along the body's down; before the body exists, as it stands at rest.
    float suspensionLength(int wheel) const;
    // Radians the front wheels are turned, positive to the right.
    float steerAngle() const { return steerAngle_; }
    bool hasBody() const { return static_cast<bool>(body_); }
    PhysicsWorld* world() const;
    // Puts the truck somewhere else at once. Moving the object (setPosition/setRotation)
    // does the same, keeping the velocity.
    void teleport(engine::Vec3 position, engine::Quat rotation, bool keepVelocity);
    // How many times the truck was put somewhere else; a follow camera jumps along.
    int teleports() const { return teleports_; }
    RouteFollower& autopilotFollower() { return autopilot_; }

    void onCreate() override;
    void onEnable() override;
    void onDestroy() override;

    // Called by the PhysicsWorld around each of its steps.
    void useWorld(PhysicsWorld& world);
    void setInWorld(bool on);
    void leaveWorld();
    void prePhysics(float dt);
    void postPhysics();
    // One step of a route follower driving this truck (computer driver or autopilot).
    void followRoute(RouteFollower& follower, float skill, float passRadius, float dt);

private:
    void ensureBody();
    void readInputs(float dt);
    void drive(float dt);
    void writeObject();
    engine::Vec3 settled(engine::Vec3 position) const;
    float sandShare() const;  // of the wheels, 0..1

    // Bullet state belongs to one component: a copy starts without it.
    struct OwnBody {
        std::unique_ptr<TruckBody> ptr;
        OwnBody();
        OwnBody(const OwnBody&);
        OwnBody& operator=(const OwnBody&) = delete;
        ~OwnBody();
        TruckBody* operator->() const { return ptr.get(); }
        explicit operator bool() const { return ptr != nullptr; }
    };

    engine::Ref<PhysicsWorld> world_;
    OwnBody body_;
    std::vector<OtherTruck> others_;
    RouteFollower autopilot_;
    engine::Vec3 writtenPosition_{0.0f};
    engine::Quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float steerAngle_ = 0.0f;  // radians, follows the steer input at a finite rate
    bool drivenByRoute_ = false;
    int teleports_ = 0;
    float sand_ = 0.0f;
    float load_ = 0.0f;
};

}  // namespace vehicle
