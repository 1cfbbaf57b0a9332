#include <cmath>

#include "RaceFixture.h"
#include "race/FinishLine.h"
#include "race/Utils.h"
#include "state/Keys.h"

namespace race_core_tests {
// The line is the first generated wall; the race itself is left out so that only passages count.
class Laps : public RaceTest {
protected:
    Laps() { setup.gamePlay = false; }
};

TEST_F(Laps, CountsPassagesOfTheLineAndCallsTheBoardForLastLapAndFinish) {
    struct Case {
        int lapsCheck;
        int finishPassage;  // the passage that finishes the race
    };
    for (const Case c : {Case{0, 2}, Case{1, 3}}) {
        SCOPED_TRACE(c.lapsCheck);
        state::resetStatics();
        state::Menu::LapsCheck = c.lapsCheck;
        int lastLapSounds = runtime.audio().playCount("lastlap");
        startRace();
        int numbersOfLaps = c.lapsCheck + 1;
        EXPECT_EQ(runtime.findFirst<race::FinishLine>()->numbersOfLaps, numbersOfLaps);
        EXPECT_EQ(ranking().numbersOfLaps, numbersOfLaps);
        for (int passage = 1; passage <= c.finishPassage + 1; ++passage) {
            SCOPED_TRACE(passage);
            logs.clear();
            crossLine("Ann");
            crossLine("Red");
            int lap = passage - 1;
            EXPECT_EQ(car("Ann").currentLap, lap);
            EXPECT_EQ(car("Red").currentLap, lap);
            EXPECT_EQ(state::FinishLine::lapscounter, lap);
            EXPECT_EQ(logs.count(engine::LogLevel::Info, "Player" + std::to_string(lap)), 1);
            EXPECT_EQ(label("Laptext").text, std::to_string(lap) + "/" + std::to_string(numbersOfLaps));
            bool lastLap = lap == numbersOfLaps - 1;
            EXPECT_EQ(runtime.audio().playCount("lastlap") - lastLapSounds, passage >= numbersOfLaps ? 1 : 0);
            if (lastLap) {
                EXPECT_EQ(label("CrossLine").text, "Opponent:-Red-is in last Lap");
            }
            EXPECT_EQ(state::LapCounter::finishcounter, passage >= c.finishPassage ? 1 : -1);
            EXPECT_EQ(truck("Red").get<vehicle::AIDriver>()->enabled(), passage < c.finishPassage);
            restOfLap("Ann");
            restOfLap("Red");
        }
        EXPECT_EQ(label("FinishName0").text, "Ann");
        EXPECT_EQ(label("FinishName1").text, "Red");
        EXPECT_EQ(label("FinishPlace0").text, "Ist");
        EXPECT_EQ(label("FinishPlace1").text, "2nd");
        // a passage after the finish counts on but calls nothing more
        EXPECT_EQ(label("FinishName2").text, "-");
    }
}

TEST_F(Laps, TheFirstPassageOfAOneLapRaceIsAlreadyTheLastLap) {
    startRace();
    crossLine("Ann");
    EXPECT_EQ(label("CrossLine").text, "You are in last Lap");
    EXPECT_TRUE(label("CrossLine").enabled());
    EXPECT_EQ(runtime.audio().playCount("lastlap"), 1);
    seconds(2.1f);
    EXPECT_FALSE(label("CrossLine").enabled());
}

TEST_F(Laps, ATruckThatSkippedAWallIsNotCounted) {
    startRace();
    crossLine("Ann");
    drive("Ann", 30.0f);
    teleport("Ann", 50.0f);  // round wall 2
    drive("Ann", 65.0f);
    teleport("Ann", 10.0f);
    logs.clear();
    drive("Ann", 25.0f);
    EXPECT_EQ(car("Ann").currentLap, 0);
    EXPECT_EQ(logs.count(engine::LogLevel::Warning, "You've missed some check point."), 1);
}

// Into the line, reversed out, in again: no lap, so no finish even in a one-lap race.
TEST_F(Laps, NosingIntoTheLineAndBackingOutCountsNoLap) {
    struct Case {
        const char* what;
        const char* truck;
        int lapsBefore;  // whole laps driven before the truck reaches the line to nudge it
    };
    for (const Case c :
         {Case{"the player from the grid", "Ann", 0}, Case{"a computer truck from the grid", "Red", 0},
          Case{"the player a lap in", "Ann", 1}}) {
        SCOPED_TRACE(c.what);
        state::resetStatics();
        state::Menu::LapsCheck = c.lapsBefore;  // a second count at the line would finish
        startRace();
        for (int lap = 0; lap < c.lapsBefore; ++lap) {
            crossLine(c.truck);
            restOfLap(c.truck);
        }
        logs.clear();
        for (int nudge = 0; nudge < 3; ++nudge) {
            drive(c.truck, 20.0f);
            drive(c.truck, 10.0f);
        }
        // the first entry is the start or the lap just driven; the others count nothing
        EXPECT_EQ(car(c.truck).currentLap, c.lapsBefore);
        EXPECT_EQ(logs.count(engine::LogLevel::Warning, "You've missed some check point."), 2);
        EXPECT_EQ(state::LapCounter::finishcounter, -1);
        EXPECT_EQ(label("FinishName0").text, "-");
        frames(2);
        EXPECT_FALSE(state::GamePlay::RaceFinished);
        if (std::string(c.truck) == "Ann") {
            EXPECT_EQ(state::FinishLine::lapscounter, c.lapsBefore);
        } else {
            EXPECT_TRUE(truck(c.truck).get<vehicle::AIDriver>()->enabled());
        }

        // a lap driven after the nudges still counts, and finishes
        drive(c.truck, 25.0f);
        restOfLap(c.truck);
        crossLine(c.truck);
        EXPECT_EQ(car(c.truck).currentLap, c.lapsBefore + 1);
        EXPECT_EQ(label("FinishName0").text, c.truck);
    }
}

TEST_F(Laps, OtherTagsAreNotCounted) {
    setup.trucks.push_back({"Ghost", "Untagged", 8.0f});
    startRace();
    crossLine("Ghost");
    EXPECT_EQ(car("Ghost").currentLap, -1);
    EXPECT_EQ(car("Ghost").lastPointIndex, 1);
}

TEST_F(Laps, RecordsLapsInTheTruckThatPassed) {
    state::Menu::LapsCheck = 2;
    startRace();
    frames(50);  // a run-up before the line: not a lap
    crossLine("Ann");
    race::Timer& t = car("Ann").Timer();
    EXPECT_EQ(t.getCompletedLaps(), 0);
    EXPECT_LT(t.getCurretLapTime(), 1.0f);
    EXPECT_GT(t.getTotalTime(), 1.0f);
    restOfLap("Ann");
    crossLine("Ann");
    float first = t.timeLaps.at(0);
    restOfLap("Ann");
    frames(25);  // a slower second lap
    crossLine("Ann");
    ASSERT_EQ(t.getCompletedLaps(), 2);
    EXPECT_GT(t.timeLaps[1], first);
    EXPECT_EQ(t.getBestTime(), first);
    EXPECT_EQ(info().numberOfCompletedLaps->text, "Lap: 2/3");
    t.TurnOff();  // hold the clock so the panel and the timer read the same frame
    frames(1);
    EXPECT_EQ(label("bestTime").text, "Best time: " + race::Utils::formatTime(first));
    EXPECT_EQ(label("totalTime").text, "Total time: " + race::Utils::formatTime(t.getTotalTime()));
    EXPECT_EQ(label("currentTime").text, "Current time: " + race::Utils::formatTime(t.getCurretLapTime()));
    // computer trucks' clocks never run
    EXPECT_EQ(car("Red").Timer().getTotalTime(), 0.0f);
}

TEST_F(Laps, ComputerTrucksLapClocksStayAtZeroOverTheirPassages) {
    state::Menu::LapsCheck = 2;
    startRace();
    for (int passage = 0; passage < 3; ++passage) {
        crossLine("Red");
        restOfLap("Red");
    }
    ASSERT_EQ(car("Red").currentLap, 2);
    race::Timer& t = car("Red").Timer();
    EXPECT_FALSE(t.isTimerOn);
    EXPECT_EQ(t.getCompletedLaps(), 0);
    EXPECT_TRUE(t.timeLaps.empty());
    EXPECT_EQ(t.getTotalTime(), 0.0f);
}

}  // namespace race_core_tests
