/*
 * Checks the coin count shown after a finish in the first three. A hidden figure climbs to the old
 * balance, then the label climbs from 0 to the new one, each phase taking speed seconds while the
 * counting sound object is active. The fixture stores a balance of 1000, and the reward is booked
 * in the preferences at once, so only the display lags behind.
 */
#include "RaceFixture.h"
#include "state/Keys.h"

namespace race_core_tests {

class CoinCount : public RaceTest {
protected:
    CoinCount() {
        setup.gamePlay = true;
        runtime.prefs().setString(state::keys::Name, "Ann");
        runtime.prefs().setInt(state::keys::Coins, 1000);
    }
    // The player wins; the race controller books it in the next frame.
    void win() {
        finishWith({"Ann"});
        frames(2);
    }
    bool soundOn() { return object("coinscountingsound").activeSelf(); }
};

TEST_F(CoinCount, CountsTheOldBalanceThenTheNewTotalEachOverSpeedSeconds) {
    setup.speed = 1.0f;
    setup.rewardCoins = 500;
    startRace();
    EXPECT_EQ(label("TotalCoins").text, "0");
    EXPECT_FALSE(soundOn());
    win();
    EXPECT_TRUE(soundOn());
    EXPECT_EQ(runtime.prefs().getInt(state::keys::Coins), 1500);
    // The counter was handed the balance from before the reward, though the preferences already
    // hold 1500.
    EXPECT_EQ(counter().getvalue, 1000);

    // first phase: the hidden figure climbs to the old balance, the label stays at 0
    int last = -1;
    while (counter().coinsReward < 1000) {
        EXPECT_GE(counter().coinsReward, last);
        last = counter().coinsReward;
        EXPECT_EQ(label("TotalCoins").text, "0");
        frames(1);
    }
    EXPECT_TRUE(soundOn());
    // second phase: the label climbs from 0 to the new balance, never above it
    last = -1;
    int steps = 0;
    // The step limit ends the loop if the count stalls short of 1500.
    while (counter().coinstotal < 1500 && steps < 200) {
        EXPECT_GE(counter().coinstotal, last);
        EXPECT_LE(counter().coinstotal, 1500);
        last = counter().coinstotal;
        frames(1);
        ++steps;
    }
    EXPECT_GT(steps, 40);  // about a second of frames, not a jump
    // The label and the sound are checked one frame after the total is reached, when the closing
    // step has run.
    frames(1);
    EXPECT_EQ(label("TotalCoins").text, "1500");
    EXPECT_FALSE(soundOn());
    EXPECT_EQ(runtime.audio().volume, 0.0f);
    frames(60);
    EXPECT_EQ(label("TotalCoins").text, "1500");
}

TEST_F(CoinCount, WithNoSpeedTheWholeCountRunsBeforeTheRewardAndTheSoundStaysOn) {
    setup.speed = 0.0f;
    startRace();
    win();
    EXPECT_EQ(counter().coinsReward, 1000);
    // With no duration both phases finish before the reward is stored, so the second one still
    // reads 1000 as its target while the balance goes on to 1100.
    EXPECT_EQ(counter().coinstotal, 1000);
    EXPECT_EQ(label("TotalCoins").text, "1000");
    EXPECT_EQ(runtime.prefs().getInt(state::keys::Coins), 1100);
    EXPECT_EQ(runtime.audio().volume, 0.0f);
    EXPECT_TRUE(soundOn());
}

TEST_F(CoinCount, AFinishOutsideTheFirstThreeCountsNothing) {
    startRace();
    finishWith({"Red", "Blue", "Green", "Ann"});
    frames(200);
    EXPECT_EQ(label("TotalCoins").text, "0");
    EXPECT_FALSE(soundOn());
}

TEST_F(CoinCount, ABalanceChangedDuringTheSecondPhaseLeavesTheSoundOn) {
    setup.speed = 0.5f;
    startRace();
    win();
    // By now the second phase is under way with 1100 as its target. The new balance does not
    // change that target, but it no longer matches the total at the end, so the sound is not
    // switched off.
    seconds(0.6f);
    runtime.prefs().setInt(state::keys::Coins, 5000);
    seconds(1.0f);
    EXPECT_EQ(label("TotalCoins").text, "1100");
    EXPECT_TRUE(soundOn());
    EXPECT_EQ(runtime.audio().volume, 1.0f);
}

TEST_F(CoinCount, OnlyTheLatestValueHandedOverStartsTheSecondPhase) {
    setup.speed = 0.5f;
    setup.gamePlay = true;
    startRace();
    counter().CounteButton(100);
    frames(5);
    // The second call comes while the first routine is still counting, so two run side by side for
    // a while.
    counter().CounteButton(300);
    seconds(0.7f);
    // the first routine ended on 100, which is no longer the value handed over
    EXPECT_EQ(counter().coinsReward, 300);
    seconds(0.6f);
    // No race was won here, so the second phase counts to the untouched balance of 1000.
    EXPECT_EQ(counter().coinstotal, 1000);
}

TEST_F(CoinCount, AMissingCountingSoundIsReportedNotFollowed) {
    setup.countingSound = false;
    setup.speed = 0.1f;
    startRace();
    win();
    seconds(0.5f);
    EXPECT_EQ(label("TotalCoins").text, "1100");
    EXPECT_TRUE(logs.contains("ScoreCounting: no coinscountingsound object on the race controller"));
}

}  // namespace race_core_tests
