#include <gtest/gtest.h>

#include <cmath>

#include "engine/Ui.h"
#include "minimap/MiniMap.h"
#include "vehicle/VehicleFixture.h"

using namespace vehicle_tests;
using engine::Vec3;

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
