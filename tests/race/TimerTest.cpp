/*
 * Checks that the lap timer adds time only while it is on, and that closing a lap clears the lap
 * time but keeps the total.
 */
#include <gtest/gtest.h>

#include "race/Timer.h"

namespace race_core_tests {

TEST(LapTimer, RunsOnlyWhileOnAndRecordsLapsWithoutTouchingTheTotal) {
    race::Timer t;
    t.updateTimer(1.0f);
    EXPECT_EQ(t.getTotalTime(), 0.0f);
    EXPECT_EQ(t.getCurretLapTime(), 0.0f);
    t.TurnOn();
    t.updateTimer(1.5f);
    t.setNextLap();
    EXPECT_EQ(t.getCurretLapTime(), 0.0f);
    EXPECT_EQ(t.getTotalTime(), 1.5f);
    EXPECT_EQ(t.getCompletedLaps(), 1);
    t.updateTimer(0.5f);
    t.TurnOff();
    // Passed in while off, so the 9 seconds are dropped and the total stays 1.5 + 0.5 = 2.
    t.updateTimer(9.0f);
    EXPECT_EQ(t.getCurretLapTime(), 0.5f);
    EXPECT_EQ(t.getTotalTime(), 2.0f);
}

TEST(LapTimer, BestTimeIsZeroWithoutLapsAndOtherwiseTheShortestWithTheListSorted) {
    race::Timer t;
    EXPECT_EQ(t.getBestTime(), 0.0f);
    t.TurnOn();
    for (float lap : {12.5f, 10.25f, 11.0f}) {
        t.updateTimer(lap);
        t.setNextLap();
    }
    EXPECT_EQ(t.getBestTime(), 10.25f);
    // The laps are in ascending order by now, no longer in the order driven.
    EXPECT_EQ(t.timeLaps, (std::vector<float>{10.25f, 11.0f, 12.5f}));
}

}  // namespace race_core_tests
