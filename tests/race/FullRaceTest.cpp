/*
 * Runs one race through countdown, start, three finishes and payment, checking the shared race
 * state and the labels after each stage. The order of crossings sets the places: Red first, the
 * player Ann second, Blue third.
 */
#include "RaceFixture.h"
#include "state/Keys.h"

namespace race_core_tests {

// A one-lap race from the countdown to the result, every truck driven through the real walls.
class FullRace : public RaceTest {
protected:
    FullRace() {
        runtime.prefs().setString(state::keys::Name, "Ann");
        // Second place adds 100 to these 40 coins, hence the 140 checked below.
        runtime.prefs().setInt(state::keys::Coins, 40);
    }
};

TEST_F(FullRace, RunsFromTheGridToAPaidSecondPlace) {
    setup.speed = 0.5f;
    startRace(7);
    runCountdown();
    for (const char* t : {"Ann", "Red", "Blue"}) crossLine(t);
    // The first crossing only starts the lap, so the counter stands at 0 of 1.
    EXPECT_EQ(label("Laptext").text, "0/1");
    EXPECT_EQ(state::FinishLine::lapscounter, 0);

    restOfLap("Red");
    crossLine("Red");
    EXPECT_FALSE(truck("Red").get<vehicle::AIDriver>()->enabled());
    EXPECT_TRUE(truck("Blue").get<vehicle::AIDriver>()->enabled());
    EXPECT_FALSE(state::GamePlay::RaceFinished);

    restOfLap("Ann");
    crossLine("Ann");
    // Kept as a copy, to compare with Blue's later time.
    std::string clock = label("FinishTime1").text;
    EXPECT_EQ(label("FinishName1").text, "Ann");
    EXPECT_EQ(label("FinishPlace1").text, "2nd");
    EXPECT_TRUE(state::GamePlay::RaceFinished);
    ASSERT_NE(truck("Ann").get<vehicle::AIDriver>(), nullptr);
    // After the finish a computer driver is active on the player's truck, while Red's was switched
    // off.
    EXPECT_TRUE(truck("Ann").get<vehicle::AIDriver>()->enabled());
    EXPECT_EQ(runtime.prefs().getInt("Level7"), 1);
    EXPECT_EQ(runtime.prefs().getInt(state::keys::Coins), 140);
    EXPECT_TRUE(object("Results0").activeSelf());
    EXPECT_EQ(label("numberOfCompletedLaps").text, "Lap: 1/1");

    restOfLap("Blue");
    crossLine("Blue");
    EXPECT_EQ(label("FinishName2").text, "Blue");
    EXPECT_NE(label("FinishTime2").text, clock);  // the clock ran on after the player's finish

    // Time for the coin label to count up to the balance, which must not be paid into again.
    seconds(1.5f);
    EXPECT_EQ(label("TotalCoins").text, "140");
    EXPECT_EQ(runtime.prefs().getInt(state::keys::Coins), 140);
    EXPECT_EQ(runtime.audio().playCount("thuglife"), 1);
    EXPECT_EQ(label("FinishName0").text, "Red");
    EXPECT_EQ(label("FinishPlace0").text, "Ist");
}

}  // namespace race_core_tests
