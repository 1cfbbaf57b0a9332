#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "vehicle/StaticBox.h"

class btDiscreteDynamicsWorld;

namespace vehicle {

class Terrain;
class VehicleController;
class WaypointRoute;
struct BulletWorld;

// What the wheels stand on: the track's terrain, or without one a flat plane at `planeY`.
// Wheel rays meet it by arithmetic instead of a search through the world (which walked
// every barrier for every wheel of every step).
struct Ground {
    const Terrain* terrain = nullptr;
    float planeY = 0.0f;
    void* body = nullptr;  // the Bullet body the wheels push against

    float height(float x, float z) const;
};

// The race scene's rigid-body world (one per scene): the ground (flat, or the track's
// terrain), the static barriers and every truck. It steps once per runtime fixed step, so
// it never runs while paused.
class PhysicsWorld : public engine::ComponentOf<PhysicsWorld> {
public:
    static void describe(engine::Describe<PhysicsWorld>& d);

    float gravity = 9.81f;
    float groundHeight = 0.0f;

    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld& other);  // a copy starts with an empty world
    ~PhysicsWorld() override;

    // The ground becomes the track's terrain, for trucks already in the world too.
    void useTerrain(std::shared_ptr<const Terrain> terrain);
    const std::shared_ptr<const Terrain>& terrain() const { return terrain_; }
    const Ground& ground();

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

    std::shared_ptr<const Terrain> terrain_;
    std::unique_ptr<BulletWorld> world_;
    engine::Links<VehicleController> vehicles_;
    engine::Ref<WaypointRoute> route_;
};

}  // namespace vehicle
