/*
 * Checks the race controller in two parts: the countdown with its clock, pause and leaving
 * buttons, then the booking of the result. The countdown tests advance the game in exact frame
 * steps and compare shared statics, images and labels at chosen moments. The result tests bring
 * trucks over the line in a given order and read the saved coins and level keys. Statics and
 * preferences outlive a single race, so tests that loop over cases reset what they depend on
 * before each start.
 */
#include <climits>

#include "RaceFixture.h"
#include "state/Keys.h"

namespace race_core_tests {

class Countdown : public RaceTest {
protected:
    bool shown(const std::string& name) { return object(name).activeSelf(); }
    // One digit for each image in order, 1 when shown: "0100" means that Count1 alone is visible.
    std::string countImages() {
        std::string s;
        for (int i = 0; i < 4; ++i) s += shown("Count" + std::to_string(i)) ? '1' : '0';
        return s;
    }
    int trucksEnabled() {
        int n = 0;
        for (auto* v : runtime.findAll<vehicle::VehicleController>()) n += v->enabled() ? 1 : 0;
        return n;
    }
    // Steps whole frames until the countdown clock reaches t. It lands on t exactly only if t is a
    // multiple of the step, and it would not return while the game is paused, because the clock
    // then stands still.
    void runUntil(float t) {
        while (state::GamePlay::countStart < t) frames(1, kExact);
    }
};

TEST_F(Countdown, ShowsEachImageInItsWindowAndReleasesEveryTruckTogetherAtFive) {
    startRace(1, kExact);
    EXPECT_FALSE(shown("Control0"));
    EXPECT_FALSE(shown("Results0"));
    EXPECT_FALSE(shown("pauseScreen"));
    EXPECT_TRUE(shown("CameraReal"));
    EXPECT_FALSE(shown("CameraEnd"));

    struct Case {
        float t;
        const char* images;
        int released;
    };
    // Each change is tried on its own frame and, for the first, second and last, on the frame
    // before: 1.9375 is one step short of 2, where Count0 gives way to Count1.
    const Case cases[] = {
        {1.9375f, "1000", 0}, {2.0f, "0100", 0},    {2.9375f, "0100", 0}, {3.0f, "0010", 0},
        {4.0f, "0001", 0},    {4.9375f, "0001", 0}, {5.0f, "0000", 3},
    };
    for (const Case& c : cases) {
        runUntil(c.t);
        SCOPED_TRACE(c.t);
        // Exact comparison works because the step is a sixteenth of a second, which binary floats
        // add without rounding.
        ASSERT_EQ(state::GamePlay::countStart, c.t);
        EXPECT_EQ(countImages(), c.images);
        EXPECT_EQ(trucksEnabled(), c.released);
        EXPECT_EQ(shown("Control0"), c.released > 0);
        EXPECT_EQ(gamePlay().flag, c.released > 0 ? 1 : 0);
        if (c.t < 5.0f) {
            EXPECT_EQ(label("Timer").text, "00:00");
        }
    }
}

TEST_F(Countdown, ALongFrameOverAWindowLeavesItsPredecessorShowingUntilTheStart) {
    startRace(1, kExact);
    runUntil(1.875f);
    runtime.time().timeScale = 16.0f;  // one frame of 1.6 s of scaled time
    frames(1, 0.1f);
    runtime.time().timeScale = 1.0f;
    // 1.875 + 16 * 0.1 = 3.475, inside the third window. The second window was jumped over, so
    // Count1 never showed and Count0 was never hidden, which gives "1010".
    EXPECT_NEAR(state::GamePlay::countStart, 3.475f, 1e-4f);
    EXPECT_EQ(countImages(), "1010");
    runUntil(5.0f);
    EXPECT_EQ(countImages(), "0000");
}

TEST_F(Countdown, KeepsTrucksHeldAndTheClockAtZeroWhilePausedAndResumeShowsTheControlsAtOnce) {
    startRace(1, kExact);
    runUntil(3.0f);
    gamePlay().pause();
    EXPECT_TRUE(shown("pauseScreen"));
    EXPECT_EQ(runtime.time().timeScale, 0.0f);
    EXPECT_EQ(runtime.audio().volume, 0.0f);
    EXPECT_EQ(runtime.audio().playCount("click"), 1);
    // With the time scale at 0, even 200 frames must not move the countdown or change its image.
    frames(200, kExact);
    EXPECT_EQ(state::GamePlay::countStart, 3.0f);
    EXPECT_EQ(countImages(), "0010");
    EXPECT_EQ(trucksEnabled(), 0);

    gamePlay().Resume();
    EXPECT_TRUE(shown("Control0"));
    EXPECT_FALSE(shown("pauseScreen"));
    EXPECT_EQ(runtime.time().timeScale, 1.0f);
    EXPECT_EQ(runtime.audio().volume, 1.0f);
    EXPECT_EQ(runtime.audio().playCount("click"), 2);
    frames(1, kExact);
    // The controls are back, but the countdown is only just past 3, so the trucks stay held until
    // 5.
    EXPECT_EQ(trucksEnabled(), 0);
    EXPECT_EQ(label("Timer").text, "00:00");
}

TEST_F(Countdown, PauseWhileRacingFreezesTheClock) {
    startRace(1, kExact);
    runUntil(10.0f);
    std::string before = label("Timer").text;
    float timer = gamePlay().timer;
    gamePlay().pause();
    EXPECT_FALSE(shown("Control0"));
    frames(100, kExact);
    EXPECT_EQ(gamePlay().timer, timer);
    EXPECT_EQ(label("Timer").text, before);
    gamePlay().Resume();
    frames(16, kExact);
    // Sixteen steps of a sixteenth add exactly one second, so no paused time was caught up.
    EXPECT_EQ(gamePlay().timer, timer + 1.0f);
}

TEST_F(Countdown, MissingCountdownImagesAreSkippedWithAnError) {
    setup.countdownImages = 2;
    startRace(1, kExact);
    runUntil(5.0f);
    // The release at five does not depend on the images being there.
    EXPECT_EQ(trucksEnabled(), 3);
    EXPECT_TRUE(logs.contains(
        "GamePlay: RaceStart holds 2 countdown images, four are needed; the missing ones are skipped"));
}

TEST_F(Countdown, ClockLabelShowsWholeMinutesAndSecondsPaddedToTwoDigits) {
    startRace(1, kExact);
    runUntil(5.0f);
    struct Case {
        float timer;  // after the next frame
        const char* text;
    };
    const Case cases[] = {{0.9375f, "00:00"}, {59.9375f, "00:59"},   {60.0f, "01:00"},
                          {65.0f, "01:05"},   {3599.9375f, "59:59"}, {6000.0f, "100:00"}};
    for (const Case& c : cases) {
        // Set one step early, so that the next frame brings the timer to the wanted value: 59.9375
        // must still read 00:59, and 6000 gives 100 minutes, not a wrap into hours.
        gamePlay().timer = c.timer - kExact;
        frames(1, kExact);
        EXPECT_EQ(label("Timer").text, c.text) << c.timer;
    }
}

// Clicks a button from inside a frame, as a pointer would.
class ClickOnUpdate : public engine::ComponentOf<ClickOnUpdate> {
public:
    static void describe(engine::Describe<ClickOnUpdate>& d) { d.name("ClickOnUpdate"); }
    Ref<engine::Button> button;
    void onUpdate() override {
        if (button) button->click();
        // Cleared after the click, so the button is clicked once and not on each later frame.
        button = nullptr;
    }
};

TEST_F(Countdown, RestartMenuAndContinueLeaveTheRaceAfterTheFrame) {
    struct Case {
        const char* op;
        int scene;
        int fromGameplay;
    };
    // Restart loads the raced level 4 again; the other two go to scene 0, and only continuegame
    // sets Fromgameplay.
    const Case cases[] = {{"restart", 4, 0}, {"Menubutton", 0, 0}, {"continuegame", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        state::resetStatics();
        startRace(4, kExact);
        runUntil(6.0f);
        // Pausing first sets the volume and time scale to 0, so the checks below can see where
        // each way out restores them.
        gamePlay().pause();
        int clicks = runtime.audio().playCount("click");
        auto& button = runtime.activeScene().create(c.op).add<engine::Button>();
        button.onClick.bindOp(gamePlay(), c.op);
        runtime.activeScene().create("finger").add<ClickOnUpdate>().button = &button;
        frames(1, kExact);
        EXPECT_EQ(runtime.activeScene().buildIndex(), c.scene);
        EXPECT_EQ(runtime.audio().playCount("click"), clicks + 1);
        EXPECT_EQ(state::Menu::Fromgameplay, c.fromGameplay);
        if (c.scene != 0) {
            EXPECT_EQ(runtime.audio().volume, 0.0f);  // the new race sets it when it starts
            frames(1, kExact);
            EXPECT_EQ(runtime.audio().volume, 1.0f);
            EXPECT_EQ(runtime.time().timeScale, 1.0f);
            EXPECT_EQ(state::GamePlay::countStart, 0.0f);  // that frame's time was scaled by the pause
            EXPECT_EQ(label("Timer").text, "00:00");
        } else {
            EXPECT_EQ(runtime.audio().volume, 1.0f);
        }
    }
}

TEST_F(Countdown, ButtonOperationsAreCallableByName) {
    startRace(1, kExact);
    // Buttons are bound to these operations by string, so renaming one would break its binding
    // without a compile error.
    for (const char* op : {"pause", "Resume", "restart", "Menubutton", "continuegame"})
        EXPECT_NE(race::GamePlay::componentType().find(op), nullptr) << op;
}

// ---------------------------------------------------------------- the result

class RaceResult : public RaceTest {
protected:
    RaceResult() {
        runtime.prefs().setString(state::keys::Name, "Ann");
        runtime.prefs().setInt(state::keys::Coins, 500);
    }
};

TEST_F(RaceResult, PaysAPlaceInTheFirstThreeOnceAndNeverFourthOrFifth) {
    const std::vector<std::string> others{"Red", "Blue", "Green", "Pink"};
    for (int place = 1; place <= 5; ++place) {
        SCOPED_TRACE(place);
        // The key and coins saved in the previous round would otherwise carry over and hide
        // whether this place was paid.
        runtime.prefs().deleteKey("Level2");
        runtime.prefs().setInt(state::keys::Coins, 500);
        logs.clear();
        state::resetStatics();
        startRace(2);
        // The player comes in after place - 1 others: for place 3 the order is Red, Blue, Ann.
        std::vector<std::string> order(others.begin(), others.begin() + (place - 1));
        order.push_back("Ann");
        finishWith(order);
        // Many frames after the finish, to show that the reward is booked once and not on each
        // frame.
        frames(30);
        bool paid = place <= 3;
        EXPECT_TRUE(state::GamePlay::RaceFinished);
        EXPECT_EQ(runtime.prefs().getInt(state::keys::Coins), paid ? 600 : 500);
        EXPECT_EQ(runtime.prefs().has("Level2"), paid);
        EXPECT_EQ(gamePlay().flagcleared, 1);
        EXPECT_EQ(logs.count(engine::LogLevel::Info, "Their"), place == 1 ? 1 : 0);
        EXPECT_GE(logs.count(engine::LogLevel::Info, "Finish"), 29);
        // When paid, this holds the balance from before the reward; otherwise it stays 0.
        EXPECT_EQ(counter().getvalue, paid ? 500 : 0);
        EXPECT_TRUE(object("Results0").activeSelf());
        EXPECT_FALSE(object("Results1").activeSelf());
        EXPECT_FALSE(object("Control0").activeSelf());
    }
}

// The player took an opponent's name; every truck drives its lap through the real line.
TEST_F(RaceResult, ThePlayersOwnTruckDecidesThePlaceNotANamesakeOnTheBoard) {
    struct Case {
        const char* what;
        std::vector<int> order;  // finishing order; 0 is the player's truck
        bool paid;
    };
    const Case cases[] = {
        {"fifth behind the namesake winner", {1, 2, 3, 4, 0}, false},
        {"fourth behind the namesake in third", {2, 3, 1, 0, 4}, false},
        {"first ahead of the namesake", {0, 1, 2, 3, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state::resetStatics();
        runtime.prefs().deleteKey("Level10");
        runtime.prefs().setInt(state::keys::Coins, 500);
        runtime.prefs().setString(state::keys::Name, "Vulture");
        logs.clear();
        setup.trucks = {{"Vulture", "Player", 0.0f},
                        {"Vulture", "AI", 4.0f},
                        {"Blue", "AI", -4.0f},
                        {"Green", "AI", 8.0f},
                        {"Pink", "AI", -8.0f}};
        startRace(10);
        runCountdown();
        // Collected as objects, since two trucks share the name Vulture and a lookup by name could
        // not tell them apart.
        std::vector<SceneObject*> trucks;
        for (auto* car : runtime.findAll<race::CarHandler>()) trucks.push_back(&car->object());
        ASSERT_EQ(trucks.size(), 5u);
        // The finishing orders index this list and take 0 as the player, so the test stops if the
        // list is ordered otherwise.
        ASSERT_EQ(trucks[0]->tag, "Player");
        for (SceneObject* t : trucks) crossLine(*t);
        for (int i : c.order) {
            restOfLap(*trucks[static_cast<std::size_t>(i)]);
            crossLine(*trucks[static_cast<std::size_t>(i)]);
        }
        frames(3);
        ASSERT_TRUE(state::GamePlay::RaceFinished);
        // The player's position in the order is also the row on the board: {2, 3, 1, 0, 4} puts
        // the player in row 3, with the namesake in row 2 above.
        int place = 0;
        while (c.order[static_cast<std::size_t>(place)] != 0) ++place;
        EXPECT_EQ(label("FinishName" + std::to_string(place)).text, "Vulture");  // the board shows names
        EXPECT_EQ(runtime.prefs().getInt(state::keys::Coins), c.paid ? 600 : 500);
        EXPECT_EQ(runtime.prefs().has("Level10"), c.paid);
        EXPECT_EQ(logs.count(engine::LogLevel::Info, "Their"), c.paid ? 1 : 0);
        EXPECT_EQ(gamePlay().flagcleared, 1);
    }
}

TEST_F(RaceResult, APlayerTruckWithNoRowOnTheBoardBooksNothingButShowsTheResults) {
    startRace();
    // Only Red finishes, so the board has no row for the player to be placed by.
    finishWith({"Red"});
    frames(3);
    EXPECT_EQ(runtime.prefs().getInt(state::keys::Coins), 500);
    EXPECT_FALSE(runtime.prefs().has("Level1"));
    EXPECT_EQ(gamePlay().flagcleared, 0);
    EXPECT_TRUE(object("Results0").activeSelf());
}

TEST_F(RaceResult, HidesTheWrongWayWarningOnceFinished) {
    setup.extra = [](engine::Scene& s) { s.create("Warning").tag = "WrongWayImage"; };
    startRace();
    EXPECT_TRUE(object("Warning").activeSelf());
    finishWith({"Ann"});
    frames(2);
    EXPECT_FALSE(object("Warning").activeSelf());
}

TEST_F(RaceResult, TheRewardStopsAtTheLargest32BitBalance) {
    // Only ten coins fit below the limit, so a full reward of 100 would overflow the balance.
    runtime.prefs().setInt(state::keys::Coins, INT_MAX - 10);
    startRace();
    finishWith({"Ann"});
    // Enough frames for the label to finish counting up to the new balance.
    frames(200);
    EXPECT_EQ(runtime.prefs().getInt(state::keys::Coins), INT_MAX);
    EXPECT_EQ(label("TotalCoins").text, std::to_string(INT_MAX));
    // The counter holds the balance from before the reward, not the ten coins that were added.
    EXPECT_EQ(counter().coinsReward, INT_MAX - 10);
}

TEST_F(RaceResult, ARaceWithoutCoinCounterOrCountingSoundStillPays) {
    setup.scoreCounting = false;
    setup.countingSound = false;
    startRace();
    finishWith({"Ann"});
    frames(3);
    EXPECT_EQ(runtime.prefs().getInt(state::keys::Coins), 600);
    // Logged once although several frames pass after the finish.
    EXPECT_EQ(logs.count(engine::LogLevel::Error,
                         "GamePlay: no ScoreCounting in the scene; the reward is paid but not counted up"),
              1);
}

TEST_F(RaceResult, RestartAfterAFinishRunsAFreshRaceAndKeepsThePayment) {
    startRace(5);
    finishWith({"Ann"});
    frames(3);
    gamePlay().restart();
    // One frame is enough to replace the scene and put the shared lap and finish counters back to
    // -1.
    frames(1);
    EXPECT_FALSE(state::GamePlay::RaceFinished);
    EXPECT_EQ(state::FinishLine::lapscounter, -1);
    EXPECT_EQ(state::LapCounter::finishcounter, -1);
    EXPECT_EQ(label("Timer").text, "00:00");
    EXPECT_EQ(runtime.prefs().getInt(state::keys::Coins), 600);
    // Further frames of the new race must not pay for the finish of the old one.
    frames(10);
    EXPECT_EQ(runtime.prefs().getInt(state::keys::Coins), 600);
}

}  // namespace race_core_tests
