#include <cmath>

#include "engine/Math.h"
#include "engine/Render.h"
#include "frontend/CameraRotateTarget.h"
#include "frontend/rotate.h"
#include "support/TestRuntime.h"

namespace {

using engine::Vec3;

// Yaw of `p` seen from `centre`, in degrees.
float bearing(Vec3 p, Vec3 centre) { return engine::yawOf(p - centre); }

// Signed turn from bearing `from` to bearing `to`, in -180..180 degrees.
float turnBetween(float from, float to) { return std::remainder(to - from, 360.0f); }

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
        camera().setPosition(Vec3(0.0f, 4.0f, -10.0f));
        frames(1, dt);  // start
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

class RotateTest : public testing_support::RuntimeTest {
protected:
    void start(float speedMod) {
        load(addScene("Menu", [this, speedMod](engine::Scene& s) {
            target = &s.create("Centre");
            target->local.position = Vec3(2.0f, 0.0f, 3.0f);
            auto& o = s.create("Scenery");
            o.local.position = Vec3(2.0f, 5.0f, -7.0f);
            spinner = &o.add<frontend::rotate>();
            spinner->target = target;
            spinner->speedMod = speedMod;
        }));
    }
    engine::SceneObject& self() { return spinner->object(); }

    frontend::rotate* spinner = nullptr;
    engine::SceneObject* target = nullptr;
};

TEST_F(RotateTest, CirclesTheStartingPlaceOfItsTargetFacingItFromItsOwnHeight) {
    struct Case {
        float speedMod;
        float dt;
        float degreesIn2s;
    };
    for (Case c :
         {Case{1.5f, 1.0f / 60.0f, 24.0f}, Case{1.5f, 1.0f / 25.0f, 24.0f}, Case{0.5f, 1.0f / 60.0f, 8.0f}}) {
        SCOPED_TRACE(c.speedMod);
        start(c.speedMod);
        frames(1, c.dt);
        EXPECT_EQ(spinner->point, Vec3(2.0f, 0.0f, 3.0f));
        Vec3 startPos = self().position();
        seconds(2.0f, c.dt);
        float turned =
            turnBetween(bearing(startPos, spinner->point), bearing(self().position(), spinner->point));
        EXPECT_NEAR(std::abs(turned), c.degreesIn2s, 0.3f);
        EXPECT_NEAR(self().position().y, 5.0f, 1e-4f);
        // turns about the vertical only
        EXPECT_NEAR(self().forward().y, 0.0f, 1e-5f);
    }
}

TEST_F(RotateTest, KeepsCirclingTheStartingPlaceWhenTheTargetMoves) {
    start(1.5f);
    frames(1);
    target->setPosition(Vec3(50.0f, 0.0f, 50.0f));
    float radius = glm::distance(self().position(), spinner->point);
    seconds(1.0f);
    EXPECT_NEAR(glm::distance(self().position(), spinner->point), radius, 1e-3f);
    EXPECT_EQ(spinner->point, Vec3(2.0f, 0.0f, 3.0f));
}

}  // namespace
