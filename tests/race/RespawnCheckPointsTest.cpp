/*
 * Checks that a respawn puts a truck on the last checkpoint volume it entered, or back at its
 * start pose when it has entered none. The first fixture moves a plain box truck between yawed
 * volumes by setting its position, so only place and rotation are judged. The second drives a
 * truck on the physics world with a camera following it, so leftover speed and the camera's place
 * are judged as well.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <glm/gtc/epsilon.hpp>

#include "TrackFixture.h"
#include "engine/Ui.h"
#include "race/RespawnCheckPoints.h"
#include "vehicle/PhysicsWorld.h"
#include "vehicle/RaceCamera.h"
#include "vehicle/VehicleController.h"

namespace race_track_tests {
namespace {

using engine::Vec3;

// The tolerance applies to each axis on its own, not to the distance between the points.
MATCHER_P(NearVec, expected, "") { return glm::all(glm::epsilonEqual(arg, expected, 1e-4f)); }
// A quaternion and its negation are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between the two, so this limit lets through a difference of
// about half a degree.
MATCHER_P(SameTurn, expected, "") { return std::abs(glm::dot(arg, expected)) > 1.0f - 1e-5f; }

class RespawnTest : public TrackTest {
protected:
    void SetUp() override {
        startScene([this](engine::Scene& s) {
            // The two checkpoints and the truck have different yaws (30, -45 and 10), so the
            // rotation after a reset tells which pose was restored.
            a = &volume(s, "CheckPoint", Vec3(0, 0, 100), 30.0f);
            b = &volume(s, "CheckPoint", Vec3(0, 0, 200), -45.0f);
            volume(s, "Wrongway", Vec3(0, 0, 300));
            car = &truck(s, "Truck", "Player", Vec3(5, 1, 0), 10.0f);
            respawn = &car->add<race::RespawnCheckPoints>();
            // the reset control calls the operation by its name
            auto& reset = s.create("Respawn");
            reset.add<engine::UiRect>();
            resetButton = &reset.add<engine::Button>();
            resetButton->onClick.bindOp(*respawn, "Respawn");
        });
    }

    engine::SceneObject* a = nullptr;
    engine::SceneObject* b = nullptr;
    engine::SceneObject* car = nullptr;
    race::RespawnCheckPoints* respawn = nullptr;
    engine::Button* resetButton = nullptr;
};

TEST_F(RespawnTest, ResetBeforeAnyCheckpointReturnsTheTruckToItsStart) {
    // This spot touches no volume, so no checkpoint is remembered when the button is clicked.
    driveTo(*car, Vec3(40, 3, 50));
    car->setRotation(engine::yawRotation(170.0f));

    resetButton->click();

    EXPECT_THAT(car->position(), NearVec(Vec3(5, 1, 0)));
    EXPECT_THAT(car->rotation(), SameTurn(engine::yawRotation(10.0f)));
}

TEST_F(RespawnTest, ResetPutsTheTruckOnTheLastCheckpointFacingAlongIt) {
    driveTo(*car, Vec3(2, 0, 101));   // through A, off its centre
    driveTo(*car, Vec3(-3, 0, 198));  // then B
    driveTo(*car, Vec3(0, 0, 300));   // a volume that is no checkpoint changes nothing
    car->setRotation(engine::yawRotation(90.0f));

    resetButton->click();

    EXPECT_THAT(car->position(), NearVec(b->position()));
    EXPECT_THAT(car->rotation(), SameTurn(b->rotation()));
}

TEST_F(RespawnTest, DrivingBackThroughAnEarlierCheckpointMakesItTheRememberedOne) {
    driveTo(*car, Vec3(0, 0, 100));
    driveTo(*car, Vec3(0, 0, 200));
    // At z 150 the truck is clear of both volumes, so what follows is a fresh entry into A.
    driveTo(*car, Vec3(0, 0, 150));
    driveTo(*car, Vec3(0, 0, 100));  // A again
    driveTo(*car, kOffTrack);

    respawn->Respawn();

    EXPECT_THAT(car->position(), NearVec(a->position()));
    EXPECT_THAT(car->rotation(), SameTurn(a->rotation()));
}

TEST_F(RespawnTest, StayingInsideACheckpointKeepsItsPlaceNotTheTrucks) {
    driveTo(*car, Vec3(1, 0, 99));
    // Neither stop is A's centre, so a respawn that had stored the truck's own pose on entry or
    // while inside would fail below.
    driveTo(*car, Vec3(3, 0, 103));  // still inside A
    car->setRotation(engine::yawRotation(-120.0f));

    respawn->Respawn();

    EXPECT_THAT(car->position(), NearVec(a->position()));
    EXPECT_THAT(car->rotation(), SameTurn(a->rotation()));
}

// A real truck on the physics world, followed by the race camera.
class RespawnDrivingTest : public TrackTest {
protected:
    void SetUp() override {
        startScene([this](engine::Scene& s) {
            s.create("Physics").add<vehicle::PhysicsWorld>();
            checkpoint = &volume(s, "CheckPoint", Vec3(0, 0, 40), 0.0f, Vec3(14, 6, 3));
            auto& o = s.create("Truck");
            o.tag = "Player";
            drive = &o.add<vehicle::VehicleController>();
            respawn = &o.add<race::RespawnCheckPoints>();
            camera = &s.create("Camera").add<vehicle::RaceCamera>();
            camera->target = &o;
        });
    }

    engine::SceneObject* checkpoint = nullptr;
    vehicle::VehicleController* drive = nullptr;
    race::RespawnCheckPoints* respawn = nullptr;
    vehicle::RaceCamera* camera = nullptr;
};

TEST_F(RespawnDrivingTest, AResetLeavesTheTruckAtRestOnTheCheckpointFacingDownTheRoadWithTheCameraBehind) {
    drive->gas = 1.0f;
    seconds(6.0f);  // through the checkpoint and on at speed
    drive->gas = 0.0f;
    drive->steer = 1.0f;
    seconds(0.5f);  // turning hard, so the truck spins
    drive->steer = 0.0f;
    // Preconditions: a truck still slow or close to the checkpoint would let the checks after the
    // respawn pass without proving anything.
    ASSERT_GT(drive->object().position().z, 60.0f);
    ASSERT_GT(glm::length(drive->velocity()), 10.0f);

    respawn->Respawn();
    frames(1);

    Vec3 p = drive->object().position();
    EXPECT_NEAR(p.x, 0.0f, 0.05f);
    EXPECT_NEAR(p.z, 40.0f, 0.05f);
    EXPECT_LT(glm::length(drive->velocity()), 0.3f);
    Vec3 ahead = drive->object().forward();
    // A dot product of 0.999 allows about 2.6 degrees between the headings; the 0.99 used for the
    // camera allows about 8.
    EXPECT_GT(glm::dot(ahead, checkpoint->forward()), 0.999f) << "facing down the road";
    // the camera is behind the truck at once, looking the same way
    Vec3 toTruck = p - camera->object().position();
    // Height is dropped so that only the horizontal direction from camera to truck counts.
    toTruck.y = 0.0f;
    EXPECT_GT(glm::dot(glm::normalize(toTruck), ahead), 0.99f);

    // Momentum or spin that survived the reset may not show after one frame, but would carry the
    // truck away within a second.
    seconds(1.0f);
    EXPECT_LT(glm::distance(drive->object().position(), p), 0.3f) << "it stays where it was put";
    EXPECT_LT(glm::length(drive->velocity()), 0.3f);
}

}  // namespace
}  // namespace race_track_tests
