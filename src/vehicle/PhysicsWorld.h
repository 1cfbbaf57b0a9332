#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "vehicle/StaticBox.h"

class btDiscreteDynamicsWorld;

namespace vehicle {

class VehicleController;
class WaypointRoute;
struct BulletWorld;

// The race scene's rigid-body world (one per scene): a flat ground, the static barriers
// and every truck. It steps once per runtime fixed step, so it never runs while paused.
class PhysicsWorld : public engine::ComponentOf<PhysicsWorld> {
public:
    static const engine::ComponentType& componentType();

    float gravity = 9.81f;
    float groundHeight = 0.0f;

    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld& other);  // a copy starts with an empty world
    ~PhysicsWorld() override;

    void addStaticBox(const StaticBox& box);
    void addStaticBoxes(const std::vector<StaticBox>& boxes);
    int staticBoxCount() const;

    // Trucks join by themselves when they are created; a truck whose object is inactive
    // is taken out of the world until it is active again.
    void registerVehicle(VehicleController& vehicle);
    const std::vector<engine::Ref<VehicleController>>& vehicles() const { return vehicles_; }
    // The track's route for the computer drivers, found on first use.
    WaypointRoute* route();

    // One step of `dt` seconds: truck inputs, the Bullet step, transforms back to objects.
    void step(float dt);

    void onCreate() override;
    void onFixedUpdate() override;
    void onDestroy() override;

    btDiscreteDynamicsWorld& bullet();

private:
    void detachAll();

    std::unique_ptr<BulletWorld> world_;
    std::vector<engine::Ref<VehicleController>> vehicles_;
    engine::Ref<WaypointRoute> route_;
};

}  // namespace vehicle
