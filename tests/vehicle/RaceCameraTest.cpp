/*
 * Places a fixed target and a chase camera in a small scene, runs the runtime for frames or
 * seconds, and compares where the camera ends up with where the target is. The target has no
 * motion of its own here: tests shift its local position by hand and then let time pass. Each test
 * runs one frame before it measures, so that the camera has taken its place first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleFixture.h"
#include "vehicle/RaceCamera.h"

using namespace vehicle_tests;
using engine::Vec3;

class RaceCameraTest : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        int i = addScene("Cam", [](engine::Scene& s) {
            auto& followed = s.create("Target");
            followed.local.position = Vec3(10.0f, 0.0f, 10.0f);
            followed.local.rotation = engine::yawRotation(90.0f);  // heading +x
            auto& cam = s.create("RaceCamera");
            cam.add<engine::Camera>();
            cam.add<vehicle::RaceCamera>().target = &followed;
        });
        load(i);
        target = runtime.findByName("Target");
        camera = runtime.findFirst<vehicle::RaceCamera>();
    }
    float distanceToTarget() { return glm::length(camera->object().position() - target->position()); }
    // Cosine of the angle between the camera's forward axis and the line to the target: 1 is dead
    // centre, and the 0.95 the tests ask for is about 18 degrees off.
    float lookingAtTarget() {
        Vec3 to = glm::normalize(target->position() - camera->object().position());
        return glm::dot(camera->object().forward(), to);
    }

    engine::SceneObject* target = nullptr;
    vehicle::RaceCamera* camera = nullptr;
};

TEST_F(RaceCameraTest, StartsBehindItsTargetLookingAtIt) {
    frames(1);
    Vec3 p = camera->object().position();
    EXPECT_LT(p.x, target->position().x - 5.0f);  // behind a truck heading +x
    EXPECT_NEAR(p.z, target->position().z, 0.01f);
    EXPECT_GT(p.y, 1.0f);
    EXPECT_GT(lookingAtTarget(), 0.95f);
}

TEST_F(RaceCameraTest, FollowsSmoothlyAndSettlesBehindTheTarget) {
    frames(1);
    float settled = distanceToTarget();
    target->local.position += Vec3(30.0f, 0.0f, 0.0f);
    frames(1);
    // The target went 30 m straight away from the camera in one frame, so a camera that snapped
    // along with it would still measure the settled distance here.
    EXPECT_GT(distanceToTarget(), settled + 10.0f);  // no jump
    seconds(3.0f);
    EXPECT_NEAR(distanceToTarget(), settled, 0.2f);
    EXPECT_GT(lookingAtTarget(), 0.95f);
}

TEST_F(RaceCameraTest, ChangeViewCyclesNearFarAndHighViews) {
    frames(1);
    std::vector<float> distance, height;
    // View v is measured before the change to the next one, so index v in both lists belongs to
    // view v. The three seconds let the camera finish moving from the view before.
    for (int v = 0; v < vehicle::RaceCamera::viewCount; ++v) {
        EXPECT_EQ(camera->view(), v);
        seconds(3.0f);
        distance.push_back(distanceToTarget());
        height.push_back(camera->object().position().y - target->position().y);
        EXPECT_GT(lookingAtTarget(), 0.95f);
        EXPECT_TRUE(camera->invoke("changeView"));  // called by name from the lap board
    }
    // As many changes as there are views must lead back to the first one.
    EXPECT_EQ(camera->view(), 0);
    EXPECT_LT(distance[0], distance[1]);
    EXPECT_GT(height[2], 15.0f);
}

TEST_F(RaceCameraTest, StaysPutWhileThePauseHoldsTime) {
    frames(1);
    // Time stops only after the first frame, so the camera is already in place and any later
    // movement would come from following the target.
    runtime.time().timeScale = 0.0f;
    Vec3 before = camera->object().position();
    target->local.position += Vec3(30.0f, 0.0f, 0.0f);
    seconds(1.0f);
    EXPECT_LT(glm::length(camera->object().position() - before), 1e-4f);
}
