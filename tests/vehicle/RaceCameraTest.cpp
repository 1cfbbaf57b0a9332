#include <gtest/gtest.h>

#include <cmath>

#include "VehicleFixture.h"
#include "engine/Ui.h"
#include "minimap/MiniMap.h"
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
    EXPECT_GT(distanceToTarget(), settled + 10.0f);  // no jump
    seconds(3.0f);
    EXPECT_NEAR(distanceToTarget(), settled, 0.2f);
    EXPECT_GT(lookingAtTarget(), 0.95f);
}

TEST_F(RaceCameraTest, ChangeViewCyclesNearFarAndHighViews) {
    frames(1);
    std::vector<float> distance, height;
    for (int v = 0; v < vehicle::RaceCamera::viewCount; ++v) {
        EXPECT_EQ(camera->view(), v);
        seconds(3.0f);
        distance.push_back(distanceToTarget());
        height.push_back(camera->object().position().y - target->position().y);
        EXPECT_GT(lookingAtTarget(), 0.95f);
        EXPECT_TRUE(camera->invoke("changeView"));  // called by name from the lap board
    }
    EXPECT_EQ(camera->view(), 0);
    EXPECT_LT(distance[0], distance[1]);
    EXPECT_GT(height[2], 15.0f);
}

TEST_F(RaceCameraTest, StaysPutWhileThePauseHoldsTime) {
    frames(1);
    runtime.time().timeScale = 0.0f;
    Vec3 before = camera->object().position();
    target->local.position += Vec3(30.0f, 0.0f, 0.0f);
    seconds(1.0f);
    EXPECT_LT(glm::length(camera->object().position() - before), 1e-4f);
}

class MiniMapTest : public DrivingTest {
protected:
    void SetUp() override {
        emptyWorld();
        auto& route = runtime.activeScene().create("Route").add<vehicle::WaypointRoute>();
        for (int i = 0; i < 60; ++i) {
            float angle = glm::radians(6.0f * static_cast<float>(i));
            route.points.push_back(Vec3(100.0f * std::cos(angle), 0.0f, 100.0f * std::sin(angle)));
        }
        a = &truck("A", Vec3(100.0f, 0.0f, 0.0f), engine::yawRotation(90.0f)).object();
        b = &truck("B", Vec3(100.0f, 0.0f, 40.0f)).object();
        auto& panel = runtime.activeScene().create("MiniMap");
        panel.add<engine::UiRect>().size = engine::Vec2(220.0f);
        map = &panel.add<minimap::MiniMap>();
        map->target = a;
        map->pixelsPerMetre = 1.0f;
    }
    engine::Vec2 dotAt(engine::SceneObject& truckObject) {
        return map->dotFor(truckObject)->get<engine::UiRect>()->position;
    }

    engine::SceneObject* a = nullptr;
    engine::SceneObject* b = nullptr;
    minimap::MiniMap* map = nullptr;
};

TEST_F(MiniMapTest, DrawsTheRouteAndEveryTruckCentredOnTheTarget) {
    frames(2);
    EXPECT_EQ(map->trackDotCount(), 60);
    EXPECT_EQ(map->truckDotCount(), 2);
    ASSERT_NE(map->dotFor(*a), nullptr);
    EXPECT_NEAR(glm::length(dotAt(*a)), 0.0f, 0.5f);
    EXPECT_EQ(map->dotFor(*a)->get<engine::Image>()->color, map->targetColor);
    EXPECT_EQ(map->dotFor(*b)->get<engine::Image>()->color, map->truckColor);
    // B is 40 m further along +z: up on the map (canvas y grows downwards)
    EXPECT_NEAR(dotAt(*b).x, 0.0f, 0.5f);
    EXPECT_NEAR(dotAt(*b).y, -40.0f, 0.5f);
    EXPECT_EQ(map->dotFor(*b)->parent(), &map->object());

    // the far side of the loop lies outside the 220 px panel
    int shown = 0;
    for (const auto& child : map->object().children())
        if (child->name == "TrackDot" && child->activeSelf()) ++shown;
    EXPECT_GT(shown, 5);
    EXPECT_LT(shown, 60);
}

TEST_F(MiniMapTest, TurnsWithTheTargetAndDropsTrucksThatAreGone) {
    map->rotateWithTarget = true;
    frames(2);
    // A heads +x, so B at +z is on its left
    EXPECT_NEAR(dotAt(*b).x, -40.0f, 1.0f);
    EXPECT_NEAR(dotAt(*b).y, 0.0f, 1.0f);

    engine::Ref<engine::SceneObject> gone = b;
    runtime.destroy(*b);
    frames(2);
    EXPECT_EQ(map->truckDotCount(), 1);
    EXPECT_FALSE(gone);
    map->target = gone;  // an empty target: the map stays where it is without a crash
    frames(1);
}
