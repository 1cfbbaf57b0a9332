/*
 * Drives trucks under VehicleController through whole manoeuvres and checks the resulting motion:
 * rest, top speed, nitro, braking, reverse, steering, collisions, teleporting and removal. A
 * typical test loads an empty world, creates trucks in it, sets gas, brake, steer or boost, runs
 * frames and reads position, speed and wheel state back. Many loops keep the worst or best value
 * seen along the way, since a check at the end would miss a brief fault. The parameterized suites
 * repeat a test over truck indices or over input devices.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleFixture.h"
#include "engine/Ui.h"
#include "vehicle/TouchPedal.h"
#include "vehicle/TruckBody.h"

using namespace vehicle_tests;
using engine::Vec3;
using vehicle::VehicleController;

namespace {

float degreesBetween(engine::Quat a, engine::Quat b) {
    float d = std::fabs(glm::dot(a, b));
    return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
}

// Reads the truck list again on each call and returns a copy. An index past the end gives default
// figures instead of reading out of bounds; if the file fails to load, truckFigures has already
// recorded the failure.
vehicle::TruckData truckSpec(int index) {
    auto trucks = truckFigures();
    return index < static_cast<int>(trucks.size()) ? trucks[static_cast<std::size_t>(index)]
                                                   : vehicle::TruckData{};
}

}  // namespace

TEST_F(DrivingTest, ATruckAtRestNeitherCreepsNorJitters) {
    emptyWorld();
    auto& t = truck("Idle", Vec3(0.0f));
    seconds(3.0f);  // settle on the springs
    Vec3 settledAt = t.object().position();
    engine::Quat settledRot = t.object().rotation();
    EXPECT_NEAR(settledAt.y, vehicle::TruckShape::rideHeight, 0.1f);
    EXPECT_EQ(t.wheelsOnGround(), 4);
    for (int w = 0; w < 4; ++w) {  // sitting on its springs with travel both ways, not sliding
        EXPECT_GT(t.wheelSpring(w), 0.2f) << w;
        EXPECT_LT(t.wheelSpring(w), 0.8f) << w;
        EXPECT_EQ(t.wheelSlip(w), 0.0f) << w;
    }

    float worstMove = 0.0f, worstTurn = 0.0f;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        // Measured against the settled pose in each frame, so a wobble that happens to end where
        // it began still counts.
        worstMove = std::max(worstMove, glm::length(t.object().position() - settledAt));
        worstTurn = std::max(worstTurn, degreesBetween(t.object().rotation(), settledRot));
    }
    EXPECT_LT(worstMove, 0.01f);
    EXPECT_LT(worstTurn, 0.1f);
}

TEST_F(DrivingTest, ADisabledControllerHoldsStillWhileGasIsPressedAndDrivesOnceEnabled) {
    emptyWorld();
    auto& t = truck("Held", Vec3(0.0f));
    t.readsKeyboard = true;
    t.setEnabled(false);
    seconds(1.0f);
    Vec3 start = t.object().position();
    // The key goes down while the controller is disabled and is not pressed again. Driving off
    // after setEnabled(true) therefore depends on the key still being held, not on a fresh press.
    runtime.input().keyDown("Up");
    seconds(5.0f);
    EXPECT_LT(flatDistance(t.object().position(), start), 0.05f);
    EXPECT_NEAR(t.speed(), 0.0f, 0.05f);

    t.setEnabled(true);
    seconds(3.0f);
    EXPECT_GT(t.object().position().z - start.z, 10.0f);
}

class TopSpeedTest : public DrivingTest, public testing::WithParamInterface<int> {};

TEST_P(TopSpeedTest, GasReachesNearTopSpeedAndNotBeyond) {
    emptyWorld();
    auto& t = truck("Runner", Vec3(0.0f));
    t.applyTruck(truckSpec(GetParam()));
    t.gas = 1.0f;
    float fastest = 0.0f;
    for (int i = 0; i < 60 * 40; ++i) {
        frames(1);
        fastest = std::max(fastest, t.speed());
    }
    // The upper limit applies to the peak and the lower one to the final speed. For a top speed of
    // 30, the peak may reach 30.3 and the truck must still be doing 27.9 at the end.
    EXPECT_LE(fastest, t.topSpeed * 1.01f);
    EXPECT_GE(t.speed(), t.topSpeed * 0.93f);
    // straight on: no drift to a side, no flip
    EXPECT_LT(std::fabs(t.object().position().x), 2.0f);
    EXPECT_GT(t.object().up().y, 0.99f);
}

// These are indices into the truck list, passed through GetParam to truckSpec.
INSTANTIATE_TEST_SUITE_P(SlowestAndFastestTruck, TopSpeedTest, testing::Values(0, 6));

TEST_F(DrivingTest, BoostRaisesTheSpeedAboveTheTopSpeed) {
    emptyWorld();
    auto& plain = truck("Plain", Vec3(0.0f));
    // Set 40 m to the side so that the two trucks run in parallel without touching.
    auto& boosted = truck("Boosted", Vec3(40.0f, 0.0f, 0.0f));
    plain.gas = boosted.gas = 1.0f;
    boosted.boost = true;
    seconds(30.0f);
    EXPECT_LE(plain.speed(), plain.topSpeed * 1.01f);
    // boostTopSpeed is a factor on topSpeed. With a top speed of 30, the boosted truck must pass
    // 34.5 yet stay within one percent of 30 times that factor.
    EXPECT_GT(boosted.speed(), boosted.topSpeed * 1.15f);
    EXPECT_LE(boosted.speed(), boosted.topSpeed * boosted.boostTopSpeed * 1.01f);

    boosted.boost = false;  // back to the normal limit once the nitro ends
    seconds(20.0f);
    EXPECT_LE(boosted.speed(), boosted.topSpeed * 1.01f);
}

// A full meter of nitro (1.1 s) fired on a straight at cruising speed.
TEST_F(DrivingTest, ANitroOnAStraightGainsTimeOverTheSameRunWithout) {
    emptyWorld();
    auto& plain = truck("Plain", Vec3(0.0f));
    auto& boosted = truck("Boosted", Vec3(40.0f, 0.0f, 0.0f));
    plain.gas = boosted.gas = 1.0f;
    const float goal = 500.0f;
    float t = 0.0f, plainAt = 0.0f, boostedAt = 0.0f;
    // Zero marks a truck that has not reached the goal yet. The 60 second limit keeps the loop
    // finite if one of them does not arrive.
    while ((plainAt == 0.0f || boostedAt == 0.0f) && t < 60.0f) {
        boosted.boost = t >= 6.0f && t < 7.1f;
        frames(1);
        t += testing_support::kFrame;
        // The clock has already moved on by this frame, so an arrival is stamped with the end of
        // the frame in which the truck crossed the goal. The zero test keeps later frames from
        // overwriting it.
        if (plainAt == 0.0f && plain.object().position().z >= goal) plainAt = t;
        if (boostedAt == 0.0f && boosted.object().position().z >= goal) boostedAt = t;
    }
    ASSERT_GT(plainAt, 0.0f);
    EXPECT_GT(plainAt - boostedAt, 0.4f) << plainAt << " s against " << boostedAt << " s";
}

TEST_F(DrivingTest, BrakingStopsTheTruckWithinAShortDistance) {
    emptyWorld();
    auto& t = truck("Braker", Vec3(0.0f));
    t.gas = 1.0f;
    seconds(8.0f);
    float v0 = t.speed();
    ASSERT_GT(v0, 20.0f);
    float z0 = t.object().position().z;
    t.gas = 0.0f;
    t.brake = 1.0f;
    int framesToStop = 0;
    // The loop ends while the truck is still rolling forward slightly, because a brake held at a
    // standstill starts to drive it backwards.
    while (t.speed() > 0.3f && framesToStop < 60 * 10) {
        frames(1);
        ++framesToStop;
    }
    EXPECT_LT(framesToStop, 60 * 6);
    float distance = t.object().position().z - z0;
    // Stopping distance is v squared over twice the deceleration: from 24 m/s at 4 m/s² that is
    // 576 / 8 = 72 m.
    EXPECT_LT(distance, v0 * v0 / (2.0f * 4.0f));  // at least 4 m/s^2
    EXPECT_GT(t.object().up().y, 0.98f);
}

TEST_F(DrivingTest, BrakeHeldWhileStoppedDrivesBackwardsUpToTheReverseSpeed) {
    emptyWorld();
    auto& t = truck("Reverser", Vec3(0.0f));
    seconds(1.0f);
    t.brake = 1.0f;
    float slowest = 0.0f;
    for (int i = 0; i < 60 * 8; ++i) {
        frames(1);
        // Speed is negative in reverse, so the smallest value is the fastest backward travel. With
        // a reverse speed of 10, the truck must end below -8 and may not go under -10.1.
        slowest = std::min(slowest, t.speed());
    }
    EXPECT_LT(t.speed(), -0.8f * t.reverseSpeed);
    EXPECT_GE(slowest, -1.01f * t.reverseSpeed);
    EXPECT_LT(t.object().position().z, -10.0f);
}

TEST_F(DrivingTest, SteeringRightTurnsTowardTheTrucksRightAndCorneringKeepsItUpright) {
    emptyWorld();
    auto& t = truck("Turner", Vec3(0.0f));
    t.gas = 1.0f;
    t.steer = 1.0f;
    float lowestUp = 1.0f;
    for (int i = 0; i < 60 * 20; ++i) {
        frames(1);
        lowestUp = std::min(lowestUp, t.object().up().y);
        // Checked once, about a second in, while the truck is still early in its turn.
        if (i == 60) {
            EXPECT_GT(t.object().position().x, 0.2f);  // +x is the right of +z
        }
    }
    EXPECT_GT(lowestUp, 0.9f);  // full lock at full speed rolls it a little, never over
    EXPECT_EQ(t.wheelsOnGround(), 4);
}

struct InputCase {
    const char* name;
    const char* key;  // keyboard key held, or null
    int pedal;        // 0 none, 1 gas, 2 brake, 3 left+gas, 4 right+gas
    float forward;    // sign of the travel along +z after 3 s
    float side;       // sign of x after 3 s, 0 when straight
};

class InputTest : public DrivingTest, public testing::WithParamInterface<InputCase> {};

TEST_P(InputTest, PedalsAndKeysDriveTheTruck) {
    const InputCase& c = GetParam();
    emptyWorld();
    auto& t = truck("Player", Vec3(0.0f));
    // Builds a pedal in the active scene, so a world has to be loaded first. The Button is what
    // the test presses later, through the pedal's own object.
    auto pedalObject = [&](const char* name) -> vehicle::TouchPedal& {
        engine::SceneObject& o = runtime.activeScene().create(name);
        o.add<engine::UiRect>();
        o.add<engine::Button>();
        return o.add<vehicle::TouchPedal>();
    };
    t.gasPedal = &pedalObject("gas");
    t.brakePedal = &pedalObject("brake");
    t.leftPedal = &pedalObject("left");
    t.rightPedal = &pedalObject("right");
    t.readsKeyboard = true;
    seconds(0.5f);
    if (c.key) runtime.input().keyDown(c.key);
    auto press = [&](const engine::Ref<vehicle::TouchPedal>& p) { p->get<engine::Button>()->press(); };
    // The steering cases 3 and 4 press the gas as well, since a truck that stands still would not
    // move to the side.
    if (c.pedal == 1 || c.pedal >= 3) press(t.gasPedal);
    if (c.pedal == 2) press(t.brakePedal);
    if (c.pedal == 3) press(t.leftPedal);
    if (c.pedal == 4) press(t.rightPedal);
    seconds(3.0f);
    Vec3 p = t.object().position();
    // Multiplying by the expected sign lets one check serve both directions: a reversing truck at
    // z = -5 with forward = -1 gives 5, which passes.
    EXPECT_GT(p.z * c.forward, 3.0f) << c.name;
    if (c.side == 0.0f) {
        EXPECT_LT(std::fabs(p.x), 0.5f) << c.name;
    } else {
        EXPECT_GT(p.x * c.side, 1.0f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, InputTest,
                         testing::Values(InputCase{"gas pedal", nullptr, 1, 1, 0},
                                         InputCase{"brake pedal reverses", nullptr, 2, -1, 0},
                                         InputCase{"W", "W", 0, 1, 0}, InputCase{"Up", "Up", 0, 1, 0},
                                         InputCase{"S reverses", "S", 0, -1, 0},
                                         InputCase{"left pedal", nullptr, 3, 1, -1},
                                         InputCase{"right pedal", nullptr, 4, 1, 1},
                                         InputCase{"D with gas pedal", "D", 1, 1, 1}),
                         [](const testing::TestParamInfo<InputCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "D with gas pedal" becomes "D_with_gas_pedal". The cast
                             // matters because isalnum is undefined for negative char values.
                             std::string n = param.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(DrivingTest, TwoTrucksCollideInsteadOfPassingThrough) {
    emptyWorld();
    auto& runner = truck("Runner", Vec3(0.0f));
    auto& parked = truck("Parked", Vec3(0.0f, 0.0f, 30.0f));
    runner.gas = 1.0f;
    float closest = 1e9f;
    for (int i = 0; i < 60 * 6; ++i) {
        frames(1);
        // The gap is signed: if the runner passed through, it would turn negative and the minimum
        // would keep that.
        closest = std::min(closest, parked.object().position().z - runner.object().position().z);
    }
    // the chassis are 5.2 m long: centres never come closer than that nose to tail
    EXPECT_GT(closest, 4.5f);
    EXPECT_GT(parked.object().position().z, 32.0f);  // it was shoved
}

TEST_F(DrivingTest, MovingTheObjectTeleportsTheBodyAndKeepsItsVelocity) {
    emptyWorld();
    auto& t = truck("Respawned", Vec3(0.0f));
    t.gas = 1.0f;
    seconds(4.0f);
    t.gas = 0.0f;
    float before = t.speed();
    ASSERT_GT(before, 8.0f);

    Vec3 target(60.0f, vehicle::TruckShape::rideHeight, -40.0f);
    // Only the object's transform is written here; the frame that follows lets the controller
    // carry the new pose over to the physics body.
    t.object().setPosition(target);
    t.object().setRotation(engine::yawRotation(90.0f));  // now facing +x
    frames(1);
    EXPECT_LT(flatDistance(t.object().position(), target), 1.0f);
    EXPECT_GT(t.object().forward().x, 0.99f);
    // the body keeps its world velocity (still along +z), as the checkpoint reset expects
    EXPECT_NEAR(t.velocity().z, before, 1.5f);

    seconds(6.0f);                                                  // the tyres stop the sideways slide
    EXPECT_LT(flatDistance(t.object().position(), target), 25.0f);  // not snapped back
    EXPECT_NEAR(t.object().position().x, target.x, 3.0f);
    EXPECT_NEAR(t.speed(), 0.0f, 0.5f);
}

TEST_F(DrivingTest, ATruckPlacedOnTheGroundIsLiftedOntoItsWheels) {
    emptyWorld();
    // Placed with its centre at ground level, below the ride height, as a caller would who knows
    // only the spot on the ground.
    auto& t = truck("Dropped", Vec3(5.0f, 0.0f, 5.0f));
    frames(2);  // the first physics step
    EXPECT_GE(t.object().position().y, vehicle::TruckShape::rideHeight - 0.05f);
    seconds(2.0f);
    EXPECT_LT(flatDistance(t.object().position(), Vec3(5.0f, 0.0f, 5.0f)), 0.05f);
    EXPECT_GT(t.object().up().y, 0.999f);
}

TEST_F(DrivingTest, TheChassisCarriesAMovingNonTriggerCollider) {
    emptyWorld();
    auto& t = truck("Boxed", Vec3(0.0f));
    // The fixture adds nothing but the controller, so the collider must have come with it.
    auto* box = t.get<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->movable);
    EXPECT_FALSE(box->isTrigger);
    // The collider's size is the full length, hence twice the half length.
    EXPECT_FLOAT_EQ(box->size.z, 2.0f * vehicle::TruckShape::halfLength);
}

TEST_F(DrivingTest, AnInactiveTruckLeavesTheWorldAndReturnsWhereItWasPut) {
    emptyWorld();
    auto& runner = truck("Runner", Vec3(0.0f));
    auto& ghost = truck("Ghost", Vec3(0.0f, 0.0f, 25.0f));
    seconds(0.5f);
    // The ghost stands 25 m straight ahead of the runner, which could not get past 40 m unhindered
    // if the body stayed in the world.
    ghost.object().setActive(false);
    runner.gas = 1.0f;
    seconds(5.0f);
    EXPECT_GT(runner.object().position().z, 40.0f);  // drove through where the ghost stood
    runner.gas = 0.0f;

    // Moved while inactive, so on its return the body has to take up this pose and not the one it
    // left with.
    ghost.object().setPosition(Vec3(-30.0f, 0.0f, 0.0f));
    ghost.object().setActive(true);
    seconds(1.0f);
    EXPECT_LT(flatDistance(ghost.object().position(), Vec3(-30.0f, 0.0f, 0.0f)), 0.1f);
}

TEST_F(DrivingTest, DestroyingTrucksAndTheWorldInAnyOrderIsSafe) {
    emptyWorld();
    auto& a = truck("A", Vec3(0.0f));
    truck("B", Vec3(10.0f, 0.0f, 0.0f));
    seconds(0.5f);
    // The reference a is dead after this call. The steps then take the physics world away from
    // under truck B, add a truck where no physics world is left, and finally replace the scene.
    runtime.destroy(a.object());
    seconds(0.5f);
    runtime.destroy(*runtime.findByName("Physics"));
    seconds(0.5f);
    auto& late = truck("Late", Vec3(0.0f));
    seconds(0.5f);
    // With no physics world in the scene, the truck exists but gets no body.
    EXPECT_FALSE(late.hasBody());
    load(0);  // the scene goes with a truck still in it
    // Apart from the body check, the test passes by getting this far without a crash.
    SUCCEED();
}

namespace {

// Degrees the body leans: positive rolled onto its right side, or nose down.
float rollDegrees(const VehicleController& t) { return glm::degrees(std::asin(-t.object().right().y)); }
float pitchDegrees(const VehicleController& t) { return glm::degrees(std::asin(-t.object().forward().y)); }

}  // namespace

class TruckFeelTest : public DrivingTest, public testing::WithParamInterface<int> {};

TEST_P(TruckFeelTest, ReachesCruisingSpeedInAFewSecondsAndDipsItsNoseUnderBraking) {
    emptyWorld();
    auto& t = truck("Truck", Vec3(0.0f));
    t.applyTruck(truckSpec(GetParam()));
    seconds(1.0f);
    t.gas = 1.0f;
    float took = 0.0f;
    // Times the run to 80 percent of top speed, 24 for a truck that does 30. The limit of 30
    // seconds ends the loop for a truck that does not get there, and the check on the time then
    // fails.
    while (t.speed() < 0.8f * t.topSpeed && took < 30.0f) {
        frames(1);
        took += testing_support::kFrame;
    }
    EXPECT_GT(took, 4.0f);
    EXPECT_LT(took, 8.0f);
    EXPECT_GT(t.load(), 0.99f);
    float cruising = t.revs();
    EXPECT_GT(cruising, 0.7f);
    t.gas = 0.0f;
    t.brake = 1.0f;
    frames(2);  // the next physics step sees the pedals
    // The starting values make the later comparison fail if no dip is ever recorded, since 0 is
    // not above 1.05.
    float dip = 0.0f, frontSpring = 0.0f, rearSpring = 1.0f;
    while (t.speed() > 6.0f) {
        frames(1);
        // The springs are sampled in the frame of the deepest dip, so both readings belong to the
        // same moment. Wheel 0 is at the front and wheel 2 at the rear.
        if (pitchDegrees(t) > dip) {
            dip = pitchDegrees(t);
            frontSpring = t.wheelSpring(0);
            rearSpring = t.wheelSpring(2);
        }
        EXPECT_EQ(t.load(), 0.0f);
    }
    EXPECT_GT(dip, 0.8f);
    // the weight goes onto the front springs
    EXPECT_GT(frontSpring, rearSpring + 0.05f) << frontSpring << " against " << rearSpring;
    EXPECT_LT(t.revs(), 0.5f * cruising);
}

// Range leaves out its end, so this runs indices 0 to 6.
INSTANTIATE_TEST_SUITE_P(EveryTruck, TruckFeelTest, testing::Range(0, 7));

// Softer springs with more of the cornering force rolling the body lean it further in the
// same steady bend, on every wheel still.
TEST_F(DrivingTest, SofterSpringsLeanTheBodyFurtherInASteadyBend) {
    // Each call loads its own world, so the second run starts from rest with nothing left of the
    // first. The two figures are set after applyTruck so that they replace the truck's own.
    auto lean = [&](float bodyRoll, float suspension) {
        emptyWorld();
        auto& t = truck("Truck", Vec3(0.0f));
        t.applyTruck(truckSpec(0));
        t.bodyRoll = bodyRoll;
        t.suspension = suspension;
        float most = 0.0f;
        for (int i = 0; i < 60 * 8; ++i) {
            // Full gas below 15 m/s and a light throttle above it keep both runs near the same
            // speed; otherwise a difference in cornering force could pass for a difference in
            // springs.
            t.gas = t.speed() < 15.0f ? 1.0f : 0.3f;
            t.steer = i < 60 * 3 ? 0.0f : 0.5f;
            frames(1);
            // Steering starts at three seconds and sampling just after five, which leaves out the
            // lurch into the bend.
            if (i > 60 * 5) {
                most = std::max(most, std::fabs(rollDegrees(t)));
                EXPECT_EQ(t.wheelsOnGround(), 4);
            }
        }
        return most;
    };
    float firm = lean(0.1f, 30.0f);
    float soft = lean(0.3f, 22.0f);
    EXPECT_GT(firm, 0.2f);
    // The ratio is what counts: if the firm setup leans 1 degree, the soft one must lean more than
    // 2.5.
    EXPECT_GT(soft, 2.5f * firm) << firm << " degrees against " << soft;
}

// Full lock at speed asks more of the front tyres than they give: they slide, and say so.
TEST_F(DrivingTest, FullLockAtSpeedSlidesTheFrontTyres) {
    emptyWorld();
    auto& t = truck("Truck", Vec3(0.0f));
    t.gas = 1.0f;
    seconds(5.0f);
    // Slip on the straight is taken as a baseline, so the slide measured below can be put down to
    // the steering.
    float straight = std::max(t.wheelSlip(0), t.wheelSlip(1));
    t.steer = 1.0f;
    float most = 0.0f;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        // Takes the larger slip of the two front wheels over a second and a half, as the slide may
        // peak on either one and at any frame.
        most = std::max({most, t.wheelSlip(0), t.wheelSlip(1)});
    }
    EXPECT_LT(straight, 0.05f);
    EXPECT_GT(most, 0.3f);
}
