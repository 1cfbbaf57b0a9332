#include "vehicle/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "vehicle/BulletMath.h"
#include "vehicle/Terrain.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WaypointRoute.h"

namespace vehicle {

float Ground::height(float x, float z) const { return terrain ? terrain->height(x, z) : planeY; }

namespace {

// A race holds a few dozen contacts at a time (13 contact sets and 30 pair tests at most
// over a long race of Level 10): five trucks on the ground, against each other and the
// barriers beside them. Bullet's default pools are sized for thousands and take megabytes
// up front; past these it takes more from the heap, so a pile-up still works.
btDefaultCollisionConstructionInfo raceSizedPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

// Bullet's height field over the terrain's own store of heights, so the ground is kept once.
class TerrainField : public btHeightfieldTerrainShape {
public:
    explicit TerrainField(const Terrain& terrain)
        : btHeightfieldTerrainShape(terrain.grid().countX, terrain.grid().countZ, &unread,
                                    terrain.minHeight(), terrain.maxHeight(), 1, false),
          heights_(terrain.grid().heights) {}

protected:
    btScalar getRawHeightFieldValue(int x, int z) const override { return heights_(x, z); }

private:
    static constexpr float unread = 0.0f;  // Bullet wants an array; every read comes above
    const Terrain::VertexValues& heights_;
};

}  // namespace

struct BulletWorld {
    btDefaultCollisionConfiguration config{raceSizedPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::unique_ptr<btCollisionShape> groundShape;
    std::unique_ptr<btRigidBody> groundBody;
    Ground ground;
    std::vector<std::unique_ptr<btBoxShape>> boxShapes;
    std::vector<std::unique_ptr<btRigidBody>> boxes;

    explicit BulletWorld(float groundHeight) {
        // the barriers never move: their bounds are computed once, not every step
        world.setForceUpdateAllAabbs(false);
        ground.planeY = groundHeight;
        setGround(nullptr);
    }
    ~BulletWorld() {
        for (auto& b : boxes) world.removeRigidBody(b.get());
        world.removeRigidBody(groundBody.get());
    }

    void setGround(const Terrain* terrain) {
        if (groundBody) world.removeRigidBody(groundBody.get());
        btTransform t;
        t.setIdentity();
        if (terrain) {
            const Terrain::Grid& g = terrain->grid();
            auto field = std::make_unique<TerrainField>(*terrain);
            field->setLocalScaling(btVector3(g.cell, 1.0f, g.cell));
            // Bullet centres the field on its bounds
            t.setOrigin(btVector3(g.originX + 0.5f * g.cell * static_cast<float>(g.countX - 1),
                                  0.5f * (terrain->minHeight() + terrain->maxHeight()),
                                  g.originZ + 0.5f * g.cell * static_cast<float>(g.countZ - 1)));
            groundShape = std::move(field);
        } else {
            groundShape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
            t.setOrigin(btVector3(0, ground.planeY, 0));
        }
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, groundShape.get());
        info.m_startWorldTransform = t;
        info.m_friction = 1.0f;
        groundBody = std::make_unique<btRigidBody>(info);
        world.addRigidBody(groundBody.get(), group::ground, group::truck | group::wheelRay);
        ground.terrain = terrain;
        ground.body = groundBody.get();
    }
};

void PhysicsWorld::describe(engine::Describe<PhysicsWorld>& d) {
    d.name("PhysicsWorld");
    d.notCopied("vehicles", &PhysicsWorld::vehicles_);
    d.notCopied("route", &PhysicsWorld::route_);
}

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::PhysicsWorld(const PhysicsWorld& other)
    : engine::ComponentOf<PhysicsWorld>(other), gravity(other.gravity), groundHeight(other.groundHeight) {}

PhysicsWorld::~PhysicsWorld() { detachAll(); }

btDiscreteDynamicsWorld& PhysicsWorld::bullet() {
    if (!world_) {
        world_ = std::make_unique<BulletWorld>(groundHeight);
        world_->world.setGravity(btVector3(0, -gravity, 0));
    }
    return world_->world;
}

void PhysicsWorld::useTerrain(std::shared_ptr<const Terrain> terrain) {
    terrain_ = std::move(terrain);
    bullet();
    world_->setGround(terrain_.get());
}

const Ground& PhysicsWorld::ground() {
    bullet();
    return world_->ground;
}

void PhysicsWorld::addStaticBox(const StaticBox& box) {
    bullet();
    auto shape = std::make_unique<btBoxShape>(toBt(box.halfExtents));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    info.m_startWorldTransform = btTransform(toBt(box.rotation), toBt(box.center));
    // Low friction, so a truck scraping a barrier slides along it instead of sticking.
    info.m_friction = 0.2f;
    info.m_restitution = 0.1f;
    auto body = std::make_unique<btRigidBody>(info);
    world_->world.addRigidBody(body.get(), group::barrier, group::truck);
    world_->boxShapes.push_back(std::move(shape));
    world_->boxes.push_back(std::move(body));
}

void PhysicsWorld::addStaticBoxes(const std::vector<StaticBox>& boxes) {
    for (const StaticBox& b : boxes) addStaticBox(b);
}

int PhysicsWorld::staticBoxCount() const { return world_ ? static_cast<int>(world_->boxes.size()) : 0; }

void PhysicsWorld::registerVehicle(VehicleController& vehicle) {
    for (const auto& v : vehicles_)
        if (v.get() == &vehicle) return;
    vehicles_.emplace_back(&vehicle);
}

WaypointRoute* PhysicsWorld::route() {
    if (!route_) route_ = runtime().findFirst<WaypointRoute>();
    return route_.get();
}

void PhysicsWorld::onCreate() {
    bullet();
    for (VehicleController* v : runtime().findAll<VehicleController>()) v->useWorld(*this);
}

void PhysicsWorld::onFixedUpdate() { step(engine::Time::fixedDelta); }

void PhysicsWorld::step(float dt) {
    btDiscreteDynamicsWorld& w = bullet();
    std::erase_if(vehicles_, [](const engine::Ref<VehicleController>& v) { return !v; });
    // Copies of the links: a truck's computer driver may respawn it during the loop.
    std::vector<VehicleController*> live;
    for (const auto& ref : vehicles_) {
        VehicleController* v = ref.get();
        bool active = v->object().activeInHierarchy() && !v->object().destroyed();
        v->setInWorld(active);
        if (active) live.push_back(v);
    }
    for (VehicleController* v : live) v->prePhysics(dt);
    // A variable step of exactly dt: the runtime already runs fixed steps.
    w.stepSimulation(dt, 0);
    for (VehicleController* v : live) v->postPhysics();
}

void PhysicsWorld::detachAll() {
    for (const auto& ref : vehicles_)
        if (VehicleController* v = ref.get()) v->leaveWorld();
    vehicles_.clear();
}

void PhysicsWorld::onDestroy() { detachAll(); }

}  // namespace vehicle
