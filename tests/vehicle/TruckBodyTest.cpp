#include <gtest/gtest.h>

#include <cmath>

#include "VehicleFixture.h"
#include "vehicle/TruckBody.h"

using namespace vehicle_tests;
using engine::Vec3;
using vehicle::VehicleController;

namespace {

// Radians between where the truck points and where it goes: negative while its tail swings
// out to the right, positive to the left.
float bodySlip(const VehicleController& t) {
    Vec3 v = t.velocity();
    return std::atan2(glm::dot(v, t.object().right()), glm::dot(v, t.object().forward()));
}

constexpr float wheelBase = 2.0f * vehicle::TruckShape::wheelZ;

}  // namespace

// Full gas into a right-hand bend at 18 m/s: the driven rear tyres spend their grip on the
// drive, the tail swings out and the truck turns faster than its front wheels point; a
// driver steering into the slide brings it back in line within a second.
TEST_F(DrivingTest, FullGasInABendSwingsTheTailOutAndCounterSteerCatchesIt) {
    emptyWorld();
    auto& t = truck("Truck", Vec3(0.0f));
    seconds(1.0f);
    t.gas = 1.0f;
    while (t.speed() < 18.0f) frames(1);
    float mostTurn = 0.0f, mostSlip = 0.0f;
    int caughtAfter = -1;
    for (int step = 0; step < 60 * 4; ++step) {
        float slip = bodySlip(t);
        mostSlip = std::max(mostSlip, -slip);
        bool sliding = mostSlip > glm::radians(4.0f);
        t.steer = sliding ? std::clamp(3.0f * slip, -1.0f, 1.0f) : 0.3f;
        frames(1);
        float geometric = glm::length(t.velocity()) * std::tan(t.steerAngle()) / wheelBase;
        if (!sliding && geometric > 0.05f) mostTurn = std::max(mostTurn, t.angularVelocity().y / geometric);
        if (sliding && caughtAfter < 0 && std::fabs(bodySlip(t)) < glm::radians(1.0f)) caughtAfter = step;
    }
    EXPECT_GT(mostTurn, 1.2f) << "yaw rate over what the steering alone gives";
    EXPECT_GT(glm::degrees(mostSlip), 4.0f);
    EXPECT_LT(glm::degrees(mostSlip), 30.0f) << "a slide, not a spin";
    ASSERT_GE(caughtAfter, 0) << "never caught";
    EXPECT_GT(t.object().up().y, 0.95f);
}

// Full gas on a straight from rest to top speed: the tail never wanders.
TEST_F(DrivingTest, FullGasOnAStraightNeverSwingsTheTail) {
    emptyWorld();
    auto& t = truck("Truck", Vec3(0.0f));
    seconds(1.0f);
    t.gas = 1.0f;
    float worst = 0.0f;
    for (int i = 0; i < 60 * 30; ++i) {
        frames(1);
        if (t.speed() > 3.0f) worst = std::max(worst, std::fabs(bodySlip(t)));
    }
    EXPECT_LT(glm::degrees(worst), 0.5f);
    EXPECT_LT(std::fabs(t.object().position().x), 1.0f);
}
