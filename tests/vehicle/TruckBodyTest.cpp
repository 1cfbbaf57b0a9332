#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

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

namespace {

// How one truck drives, measured on flat ground.
struct Character {
    float toCruise = 0.0f;  // seconds from rest to 70 km/h at full gas
    float topKmh = 0.0f;    // reached after half a minute at full gas
    float squat = 0.0f;     // most degrees the nose lifts as it pulls away
    float dive = 0.0f;      // most degrees the nose dips under full brake
    float bendGrip = 0.0f;  // m/s², the most sideways acceleration held in a tightening bend
    float mostLean = 0.0f;  // degrees, the most the body leans in that bend
    float roll = 0.0f;      // degrees the body leans per m/s² of sideways acceleration
    float tailOut = 0.0f;   // most degrees the tail swings out at full gas into a bend
};

float pitchUp(const VehicleController& t) { return glm::degrees(std::asin(t.object().forward().y)); }
float lean(const VehicleController& t) { return glm::degrees(std::asin(-t.object().right().y)); }
// Sideways acceleration of a truck turning steadily: its speed times its rate of turn.
float sideways(const VehicleController& t) {
    Vec3 v = t.velocity();
    v.y = 0.0f;
    return glm::length(v) * std::fabs(t.angularVelocity().y);
}
// Gas that holds a speed.
float holding(const VehicleController& t, float speed) {
    return std::clamp(0.3f + 0.5f * (speed - t.speed()), 0.0f, 1.0f);
}

}  // namespace

class TruckCharacterTest : public DrivingTest {
protected:
    VehicleController& fresh(const vehicle::TruckData& figures) {
        emptyWorld();
        auto& t = truck("Truck", Vec3(0.0f));
        t.applyTruck(figures);
        seconds(1.0f);
        return t;
    }

    Character measure(const vehicle::TruckData& figures) {
        Character c;
        {
            auto& t = fresh(figures);
            t.gas = 1.0f;
            for (int i = 0; i < 60 * 30; ++i) {
                frames(1);
                if (i < 60 * 2) c.squat = std::max(c.squat, pitchUp(t));
                if (c.toCruise == 0.0f && t.speed() >= 70.0f / 3.6f)
                    c.toCruise = static_cast<float>(i + 1) * testing_support::kFrame;
            }
            c.topKmh = t.speed() * 3.6f;
            t.gas = 0.0f;
            t.brake = 1.0f;
            while (t.speed() > 6.0f) {
                frames(1);
                c.dive = std::max(c.dive, -pitchUp(t));
            }
        }
        {
            // 18 m/s, the steering wound on slowly until the tyres give up
            auto& t = fresh(figures);
            float smooth = 0.0f;
            for (int i = 0; i < 60 * 14; ++i) {
                t.gas = holding(t, 18.0f);
                t.steer = i < 60 * 4 ? 0.0f : std::min(1.0f, static_cast<float>(i - 60 * 4) / (60.0f * 8.0f));
                frames(1);
                smooth += (sideways(t) - smooth) * 0.1f;
                c.bendGrip = std::max(c.bendGrip, smooth);
                c.mostLean = std::max(c.mostLean, std::fabs(lean(t)));
            }
        }
        {
            // a gentle steady bend at 14 m/s
            auto& t = fresh(figures);
            float rollSum = 0.0f, sideSum = 0.0f;
            for (int i = 0; i < 60 * 9; ++i) {
                t.gas = holding(t, 14.0f);
                t.steer = i < 60 * 4 ? 0.0f : 0.25f;
                frames(1);
                if (i >= 60 * 7) {
                    rollSum += std::fabs(lean(t));
                    sideSum += sideways(t);
                }
            }
            c.roll = rollSum / std::max(sideSum, 1e-3f);
        }
        {
            // full gas into a right-hander at 16 m/s with the wheel held where it is
            auto& t = fresh(figures);
            for (int i = 0; i < 60 * 8; ++i) {
                bool bend = i >= 60 * 5;
                t.gas = bend ? 1.0f : holding(t, 16.0f);
                t.steer = bend ? 0.3f : 0.0f;
                frames(1);
                if (bend) c.tailOut = std::max(c.tailOut, glm::degrees(-bodySlip(t)));
            }
        }
        return c;
    }
};

std::string describe(const std::string& name, const Character& c) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s: 70 km/h in %.2f s, top %.1f km/h, nose up %.2f and down %.2f degrees, bend %.2f m/s2 "
                  "leaning %.1f degrees, "
                  "roll %.3f degrees per m/s2, tail out %.1f degrees",
                  name.c_str(), c.toCruise, c.topKmh, c.squat, c.dive, c.bendGrip, c.mostLean, c.roll,
                  c.tailOut);
    return text;
}

// All seven trucks driven through the same tests on flat ground: each picks up, tops out,
// holds a bend, leans and lets its tail go as its figures in the file say, against every
// other truck whose figure is clearly different; and each shifts its weight, back as it
// pulls away and forward as it brakes.
TEST_F(TruckCharacterTest, EveryTruckDrivesAsItsFiguresSay) {
    const auto trucks = truckFigures();
    ASSERT_EQ(trucks.size(), 7u);
    std::vector<Character> all;
    for (const auto& figures : trucks) all.push_back(measure(figures));

    auto power = [](const vehicle::TruckData& t) { return t.engineForce / t.mass; };
    auto softness = [](const vehicle::TruckData& t) { return t.bodyRoll / t.suspension; };
    auto looseness = [](const vehicle::TruckData& t) { return t.tyres.rearDrive * t.tyres.driveBite; };
    for (std::size_t a = 0; a < trucks.size(); ++a) {
        const auto& sa = trucks[a];
        const Character& ca = all[a];
        SCOPED_TRACE(describe(sa.name, ca));
        EXPECT_GT(ca.toCruise, 2.0f);
        EXPECT_LT(ca.toCruise, 8.0f);
        EXPECT_NEAR(ca.topKmh / sa.topSpeedKmh, 0.97f, 0.03f);
        EXPECT_GT(ca.squat, 0.2f);
        EXPECT_GT(ca.dive, 0.5f);
        EXPECT_LT(ca.tailOut, 30.0f) << "a slide, not a spin";
        EXPECT_LT(ca.mostLean, 20.0f) << "the tyres give up before the truck tips";
        for (std::size_t b = 0; b < trucks.size(); ++b) {
            const auto& sb = trucks[b];
            const Character& cb = all[b];
            SCOPED_TRACE(describe(sb.name, cb));
            if (power(sa) > 1.08f * power(sb)) {
                EXPECT_LT(ca.toCruise, cb.toCruise);
            }
            if (sa.topSpeedKmh > sb.topSpeedKmh + 4.0f) {
                EXPECT_GT(ca.topKmh, cb.topKmh);
            }
            if (sa.grip > sb.grip + 0.05f) {
                EXPECT_GT(ca.bendGrip, cb.bendGrip);
            }
            if (softness(sa) > 1.3f * softness(sb)) {
                EXPECT_GT(ca.roll, cb.roll);
            }
            if (looseness(sa) > 1.25f * looseness(sb)) {
                EXPECT_GT(ca.tailOut, cb.tailOut);
            }
        }
    }
    // and the seven feel apart: a clear spread between the extremes
    auto spread = [&](float Character::*figure) {
        auto [lo, hi] = std::minmax_element(
            all.begin(), all.end(),
            [&](const Character& x, const Character& y) { return x.*figure < y.*figure; });
        return (*hi).*figure / std::max((*lo).*figure, 1e-3f);
    };
    EXPECT_GT(spread(&Character::toCruise), 1.5f);
    EXPECT_GT(spread(&Character::roll), 4.0f);
    EXPECT_GT(spread(&Character::tailOut), 5.0f);
}
