/*
 * Steps a garage camera through frames in a small scene with two trucks and checks how far it
 * circles, at what distance and height, and which truck it faces. The fixture loads the scene in
 * its constructor, so a test body starts with the camera already aimed at the first truck, and can
 * swap the target, invoke the drag handlers by name or change the time scale between frames.
 */
#include "OrbitAngles.h"
#include "engine/Render.h"
#include "frontend/CameraRotateTarget.h"
#include "support/TestRuntime.h"

namespace {

using engine::Vec3;
using frontend_tests::bearing;
using frontend_tests::turnBetween;

class CameraRotateTargetTest : public testing_support::RuntimeTest {
protected:
    CameraRotateTargetTest() {
        load(addScene("Garage", [this](engine::Scene& s) {
            auto& cam = s.create("Camera");
            cam.local.position = Vec3(0.0f, 4.0f, -10.0f);
            orbit = &cam.add<frontend::CameraRotateTarget>();
            truck = &s.create("Truck");
            truck->local.position = Vec3(0.0f, 1.0f, 0.0f);
            other = &s.create("OtherTruck");
            other->local.position = Vec3(8.0f, 1.0f, 0.0f);
            orbit->target = truck;
        }));
    }
    engine::SceneObject& camera() { return orbit->object(); }
    bool facing(engine::SceneObject& t) {
        return engine::angleBetween(camera().forward(), t.position() - camera().position()) < 0.01f;
    }

    frontend::CameraRotateTarget* orbit = nullptr;
    engine::SceneObject* truck = nullptr;
    engine::SceneObject* other = nullptr;
};

TEST_F(CameraRotateTargetTest, CirclesAtTheSameSpeedAtAnyFrameRate) {
    runtime.time().timeScale = 0.0f;  // the garage camera starts the clock again
    for (float dt : {1.0f / 30.0f, 1.0f / 144.0f}) {
        SCOPED_TRACE(dt);
        // Both frame rates start from the same spot, so the second pass does not begin where the
        // first one stopped.
        camera().setPosition(Vec3(0.0f, 4.0f, -10.0f));
        frames(1, dt);  // start
        // Taken after the first frame, so movement in that frame is not counted. The 24 degrees
        // expected over 3 seconds are 8 degrees a second at either frame rate.
        Vec3 startPos = camera().position();
        seconds(3.0f, dt);
        float turned = turnBetween(bearing(startPos, truck->position()),
                                   bearing(camera().position(), truck->position()));
        EXPECT_NEAR(std::abs(turned), 24.0f, 0.5f);
        EXPECT_NEAR(glm::distance(camera().position(), truck->position()),
                    glm::distance(startPos, truck->position()), 1e-3f);
        EXPECT_NEAR(camera().position().y, 4.0f, 1e-4f);
        EXPECT_TRUE(facing(*truck));
    }
    EXPECT_FLOAT_EQ(runtime.time().timeScale, 1.0f);
}

TEST_F(CameraRotateTargetTest, DragStopsTheCirclingButTheCameraStillFollowsANewTruck) {
    frames(1);
    ASSERT_TRUE(orbit->invoke("OnDragIn"));
    EXPECT_FALSE(orbit->Orbit);
    Vec3 still = camera().position();
    orbit->target = other;
    seconds(1.0f);
    // The position must match exactly while the view turns to the other truck: Orbit stops the
    // circling, not the aiming.
    EXPECT_EQ(camera().position(), still);
    EXPECT_TRUE(facing(*other));
    ASSERT_TRUE(orbit->invoke("OnDragout"));
    EXPECT_TRUE(orbit->Orbit);
    seconds(1.0f);
    EXPECT_NE(camera().position(), still);
}

TEST_F(CameraRotateTargetTest, StandsStillWhileTheGameIsPaused) {
    frames(1);
    runtime.time().timeScale = 0.0f;
    Vec3 before = camera().position();
    seconds(2.0f);
    EXPECT_EQ(camera().position(), before);
}

}  // namespace
