/*
 * Drives trucks that carry TruckEffects and checks the dust, the sparks and the camera's
 * reactions. The fixture runs frames and reads the runtime's one particle pool, as a count or as a
 * list of what is drawn. The camera tests add a separate object with a Camera, a RaceCamera aimed
 * at the truck and CameraEffects, then look at the values left on the Camera. Gas and boost are
 * set directly on the controller.
 */
#include <gtest/gtest.h>

#include "VehicleFixture.h"
#include "engine/Render.h"
#include "vehicle/CameraEffects.h"
#include "vehicle/RaceCamera.h"
#include "vehicle/TruckBody.h"
#include "vehicle/TruckEffects.h"

using namespace vehicle_tests;
using engine::ParticleInstance;
using engine::Vec3;

namespace {

class TruckEffectsTest : public DrivingTest {
protected:
    // A truck with its effects, and without its exhaust so that only the wheels and hits
    // put particles into the pool.
public:
    void step() { frames(1); }
    int live() { return runtime.particles().liveCount(); }
    vehicle::VehicleController& truckWithEffects(Vec3 at, engine::Quat rotation = {1, 0, 0, 0}) {
        auto& t = truck("Truck", at, rotation);
        t.object().add<vehicle::TruckEffects>().exhausts.clear();
        return t;
    }
    // The list is filled at the moment of the call, so a loop that watches for new particles has
    // to call this again after each frame.
    std::vector<ParticleInstance> drawn() {
        std::vector<ParticleInstance> out;
        runtime.particles().collect(out);
        return out;
    }
};

// Full gas for four seconds; the dust alive at the end.
int dustAfterADrive(TruckEffectsTest& test, vehicle::VehicleController& t) {
    t.gas = 1.0f;
    for (int i = 0; i < 240; ++i) test.step();
    // A truck that got stuck would make the dust count meaningless. It is an EXPECT because
    // GoogleTest's ASSERT macros need a function returning void.
    EXPECT_GT(t.speed(), 10.0f);
    return test.live();
}

TEST_F(TruckEffectsTest, DustRisesBehindATruckAtSpeedThickerOnSandAndNoneAtRest) {
    trackWorld("level1.json");
    const auto& g = track.terrain().grid();
    // one truck on the starting grid's road, one out in the open sand driving away from it
    vehicle::Pose road = track.gridSlots().front();
    // The point lies 20 m in from the grid's origin on both axes. Its height has to be looked up
    // afterwards because it depends on x and z, and the surface checks below make sure the two
    // runs really compare sand with road.
    Vec3 sandAt(g.originX + 20.0f, 0.0f, g.originZ + 20.0f);
    sandAt.y = track.terrain().height(sandAt.x, sandAt.z) + vehicle::TruckShape::rideHeight;
    ASSERT_EQ(track.terrain().surface(sandAt.x, sandAt.z), vehicle::Surface::sand);
    ASSERT_EQ(track.terrain().surface(road.position.x, road.position.z), vehicle::Surface::road);

    int dust[2] = {};
    for (int ground = 0; ground < 2; ++ground) {
        // Both runs share the pool, so dust left from the road would otherwise be counted for the
        // sand.
        runtime.particles().clear();
        auto& t = ground == 0 ? truckWithEffects(road.position, road.rotation)
                              : truckWithEffects(sandAt, engine::yawRotation(180.0f));
        // Two seconds without gas cover the case at rest, and the zero count means that what is
        // counted later comes from the drive.
        seconds(2.0f);
        EXPECT_EQ(runtime.particles().liveCount(), 0);
        dust[ground] = dustAfterADrive(*this, t);
        // none ahead of the truck, most trailing behind its rear wheels
        int behind = 0, ahead = 0;
        for (const auto& p : drawn()) {
            // Distance along the truck's heading, positive in front and negative behind. Particles
            // between the rear axle and the nose count as neither.
            float along = glm::dot(p.position - t.object().position(), t.object().forward());
            behind += along < -vehicle::TruckShape::wheelZ;
            ahead += along > vehicle::TruckShape::halfLength;
        }
        // Integer arithmetic: with 100 particles alive, at least 67 must be behind the rear axle.
        EXPECT_GT(behind, dust[ground] * 2 / 3);
        EXPECT_EQ(ahead, 0);
        EXPECT_EQ(t.object().get<vehicle::TruckEffects>()->hits(), 0);
        runtime.destroy(t.object());
    }
    EXPECT_GT(dust[0], 0);
    EXPECT_GT(dust[1], 4 * dust[0]);
}

TEST_F(TruckEffectsTest, AHitOnABarrierThrowsSparksAndShakesTheCameraThatFollows) {
    auto& scene = emptyWorld();
    auto* physics = runtime.findFirst<vehicle::PhysicsWorld>();
    physics->addStaticBox({Vec3(0.0f, 1.0f, 60.0f), Vec3(10.0f, 1.0f, 0.5f)});
    auto& t = truckWithEffects(Vec3(0.0f));
    auto& cam = scene.create("Camera");
    cam.add<engine::Camera>();
    cam.add<vehicle::RaceCamera>().target = &t.object();
    auto& shake = cam.add<vehicle::CameraEffects>();
    t.gas = 1.0f;
    bool sparks = false;
    float hardest = 0.0f;
    // Stops at the first streak; the limit of 600 frames turns a missing spark into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 600 && !sparks; ++i) {
        frames(1);
        for (const auto& p : drawn()) sparks = sparks || p.shape == ParticleInstance::Streak;
        hardest = std::max(hardest, shake.shakeLevel());
    }
    auto& effects = *t.object().get<vehicle::TruckEffects>();
    EXPECT_TRUE(sparks);
    EXPECT_GE(effects.hits(), 1);
    EXPECT_GT(effects.lastHit(), vehicle::TruckEffects::hitSpeed);
    frames(1);
    EXPECT_GT(glm::length(cam.get<engine::Camera>()->shake), 0.0f);
    seconds(2.0f);
    // Compared exactly, so the shake has to end and not merely fade to something small.
    EXPECT_EQ(cam.get<engine::Camera>()->shake, Vec3(0.0f));
}

TEST_F(TruckEffectsTest, WithEffectsOffNothingIsThrownAndTheCameraStaysSteady) {
    runtime.renderSettings().effects = false;
    auto& scene = emptyWorld();
    auto& t = truckWithEffects(Vec3(0.0f));
    auto& cam = scene.create("Camera");
    cam.add<engine::Camera>();
    cam.add<vehicle::RaceCamera>().target = &t.object();
    cam.add<vehicle::CameraEffects>();
    t.gas = 1.0f;
    // Boost is held as well as gas, so both causes of a wider view are present and the result must
    // still be exactly zero.
    t.boost = true;
    seconds(4.0f);
    EXPECT_EQ(runtime.particles().liveCount(), 0);
    EXPECT_EQ(cam.get<engine::Camera>()->extraFieldOfView, 0.0f);
}

TEST_F(TruckEffectsTest, NitroAndTopSpeedWidenTheView) {
    auto& scene = emptyWorld();
    auto& t = truckWithEffects(Vec3(0.0f));
    auto& cam = scene.create("Camera");
    auto& camera = cam.add<engine::Camera>();
    cam.add<vehicle::RaceCamera>().target = &t.object();
    cam.add<vehicle::CameraEffects>();
    seconds(1.0f);
    EXPECT_NEAR(camera.extraFieldOfView, 0.0f, 1e-3f);
    t.gas = 1.0f;
    seconds(6.0f);
    // The view at speed is the baseline for the nitro: if it reads 3 here, it must pass 8 after a
    // second of boost.
    float fast = camera.extraFieldOfView;
    EXPECT_GT(fast, 1.0f);
    t.boost = true;
    seconds(1.0f);
    EXPECT_GT(camera.extraFieldOfView, fast + 5.0f);
}

}  // namespace
