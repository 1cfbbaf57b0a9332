/*
 * Checks how a truck's figures become the speed, acceleration and handling bars. It compares
 * directions and limits instead of exact lengths, so the weights behind the bars can change
 * without breaking it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "frontend/TruckStats.h"

using frontend::TruckStats;
using frontend::truckStats;

// Each figure moves its own bar, the right way, and no other.
TEST(TruckStats, EachFigureLengthensOrShortensItsOwnBar) {
    struct Case {
        const char* change;
        std::function<void(vehicle::TruckData&)> apply;
        int speed, acceleration, handling;  // +1 longer, -1 shorter, 0 the same
    } cases[] = {
        {"top speed", [](vehicle::TruckData& t) { t.topSpeedKmh += 10; }, 1, 0, 0},
        {"engine force", [](vehicle::TruckData& t) { t.engineForce += 1000; }, 0, 1, 0},
        {"mass", [](vehicle::TruckData& t) { t.mass += 300; }, 0, -1, 0},
        {"grip", [](vehicle::TruckData& t) { t.grip += 0.05f; }, 0, 0, 1},
        {"steering lock", [](vehicle::TruckData& t) { t.steer += 4; }, 0, 0, 1},
        {"springs", [](vehicle::TruckData& t) { t.suspension -= 5; }, 0, 0, 0},
    };
    // The default truck must stay below a full bar, or an improved figure could not lengthen it.
    const vehicle::TruckData base;
    const TruckStats before = truckStats(base);
    auto direction = [](float now, float was) { return now > was ? 1 : now < was ? -1 : 0; };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one change from adding to the next.
        vehicle::TruckData t = base;
        c.apply(t);
        const TruckStats after = truckStats(t);
        EXPECT_EQ(direction(after.speed, before.speed), c.speed) << c.change;
        EXPECT_EQ(direction(after.acceleration, before.acceleration), c.acceleration) << c.change;
        EXPECT_EQ(direction(after.handling, before.handling), c.handling) << c.change;
    }
}

// Levels run from 0 to 2; 7 is read as 2 and -1 as 0. Upgrades leave handling unchanged.
TEST(TruckStats, UpgradesLengthenSpeedAndAccelerationUpToTheTopLevel) {
    const vehicle::TruckData t;
    TruckStats levels[] = {truckStats(t, 0), truckStats(t, 1), truckStats(t, 2), truckStats(t, 7)};
    // Stops before the last entry, which equals level 2 and so would fail the strict comparison.
    for (int l = 1; l < 3; ++l) {
        EXPECT_GT(levels[l].speed, levels[l - 1].speed);
        EXPECT_GT(levels[l].acceleration, levels[l - 1].acceleration);
        EXPECT_EQ(levels[l].handling, levels[0].handling);
    }
    EXPECT_EQ(levels[3].speed, levels[2].speed);  // past the top reads as the top
    EXPECT_EQ(truckStats(t, -1).speed, levels[0].speed);

    // Extreme figures at the top level would push every bar past its end, so exactly 1 shows that
    // each is capped.
    vehicle::TruckData fastest;
    fastest.topSpeedKmh = 300;
    fastest.engineForce = 40000;
    fastest.mass = 500;
    fastest.grip = 3;
    fastest.steer = 60;
    const TruckStats full = truckStats(fastest, 2);
    EXPECT_EQ(full.speed, 1.0f);
    EXPECT_EQ(full.acceleration, 1.0f);
    EXPECT_EQ(full.handling, 1.0f);
}
