/*
 * Builds whole races in code and checks what the finish board, lap label and passing messages
 * show, and what becomes of the player's truck at the end. A test edits setup, lets startRace()
 * build the scene from it, then calls board() directly or sets the static lap count and runs
 * frames. A changed setup takes effect at the next startRace().
 */
#include "RaceFixture.h"
#include "state/Keys.h"

namespace race_core_tests {

class LapBoard : public RaceTest {
protected:
    LapBoard() { runtime.prefs().setString(state::keys::Name, "Ann"); }
    std::string row(int i) {
        std::string n = std::to_string(i);
        return label("FinishTime" + n).text + "|" + label("FinishName" + n).text + "|" +
               label("FinishPlace" + n).text;
    }
};

TEST_F(LapBoard, FillsRowsInFinishingOrderWithTheClockAndPlaceWords) {
    struct Case {
        int rows;
        std::vector<std::string> expected;  // time|name|place per row after six finishers
        std::vector<int> rowsWritten;       // the row each finisher went into
    };
    // With five rows the sixth finisher goes into row 4 again: F replaces E as the name, while E's
    // time, 00:11, stays. With six rows F has its own row, but the place words end at fifth, so
    // the initial dash remains.
    const Case cases[] = {
        {5,
         {"00:07|A|Ist", "00:08|B|2nd", "00:09|C|3rd", "00:10|D|fourth", "00:11|F|fifth"},
         {0, 1, 2, 3, 4, 4}},
        {6,
         {"00:07|A|Ist", "00:08|B|2nd", "00:09|C|3rd", "00:10|D|fourth", "00:11|E|fifth", "00:12|F|-"},
         {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // The finish counter is static, so without the reset the second case would carry on from
        // the first one's count.
        state::resetStatics();
        setup.boardRows = c.rows;
        startRace();
        runCountdown();
        // The next frame adds kExact and brings the clock to exactly 7, so A reads 00:07. Later
        // finishers each come a second and one frame apart: F arrives at 12.3125, shown as 00:12.
        gamePlay().timer = 7.0f - kExact;
        std::vector<int> rows;
        for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
            frames(1, kExact);
            rows.push_back(board().FinishedRace(name));
            gamePlay().timer += 1.0f;
        }
        EXPECT_EQ(rows, c.rowsWritten);
        for (int i = 0; i < c.rows; ++i) EXPECT_EQ(row(i), c.expected[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(state::LapCounter::finishcounter, c.rows - 1);
    }
}

TEST_F(LapBoard, AShortPlaceColumnOrAnEmptyBoardIsReportedNotFollowed) {
    setup.placeLabels = 2;
    startRace();
    for (const char* name : {"A", "B", "C"}) board().FinishedRace(name);
    EXPECT_EQ(label("FinishName2").text, "C");
    EXPECT_TRUE(logs.contains("LapCounter: the finish board has no place label in row 2"));

    setup.boardRows = 0;
    startRace(2);
    EXPECT_EQ(board().FinishedRace("A"), -1);
    EXPECT_TRUE(logs.contains("LapCounter: the finish board has no rows"));
}

TEST_F(LapBoard, ShowsLapsDoneOverLapsOnlyFromThePlayersFirstCrossing) {
    // The label's total is LapsCheck + 1, so 2 here reads as /3. The count starts at -1, which
    // leaves the initial text alone, and a count of 4 is shown as 4/3, not capped.
    state::Menu::LapsCheck = 2;
    startRace();
    EXPECT_EQ(state::FinishLine::lapscounter, -1);
    board().Laps();
    EXPECT_EQ(label("Laptext").text, "Laps");
    for (int laps : {0, 1, 3, 4}) {
        state::FinishLine::lapscounter = laps;
        board().Laps();
        EXPECT_EQ(label("Laptext").text, std::to_string(laps) + "/3");
    }
}

TEST_F(LapBoard, HidesEachMessageTwoSecondsAfterItWithoutCancellingEarlierHides) {
    startRace();
    EXPECT_FALSE(label("CrossLine").enabled());
    struct Case {
        std::function<void(race::LapCounter&)> show;
        const char* text;
    };
    const Case cases[] = {
        {[](race::LapCounter& b) { b.LastLapIn("Red"); }, "Opponent:-Red-is in last Lap"},
        {[](race::LapCounter& b) { b.LastLapInPlayer(); }, "You are in last Lap"},
        {[](race::LapCounter& b) { b.KnockOut("Red"); }, "Opponent:-Red-is Knockout"},
        {[](race::LapCounter& b) { b.KnockoutPlayer(); }, "You are Knockout"},
    };
    for (const Case& c : cases) {
        c.show(board());
        EXPECT_TRUE(label("CrossLine").enabled());
        EXPECT_EQ(label("CrossLine").text, c.text);
        seconds(1.9f);
        EXPECT_TRUE(label("CrossLine").enabled());
        seconds(0.2f);
        EXPECT_FALSE(label("CrossLine").enabled());
    }
    EXPECT_EQ(runtime.audio().playCount("lastlap"), 1);

    // Red's hide is due at 2.0 s and Blue's at 3.0 s. At 2.1 s the label is already off, though
    // Blue's message has been up for 1.1 s.
    board().LastLapIn("Red");
    seconds(1.0f);
    board().LastLapIn("Blue");
    seconds(1.1f);
    EXPECT_FALSE(label("CrossLine").enabled());  // the first message's hide came due

    // Blue's hide is still pending, with about 0.9 s to run. The pause holds it along with Red's
    // new one, so the label stays on.
    board().LastLapIn("Red");
    gamePlay().pause();
    seconds(3.0f);
    EXPECT_TRUE(label("CrossLine").enabled());
}

TEST_F(LapBoard, DeclaresThePlayersFinishOnceAndHandsTheTruckToAComputerDriver) {
    struct Case {
        int buildIndex;
        bool declared;
    };
    for (const Case c : {Case{1, true}, Case{11, false}}) {
        SCOPED_TRACE(c.buildIndex);
        state::resetStatics();
        int before = runtime.audio().playCount("thuglife");
        startRace(c.buildIndex);
        state::FinishLine::lapscounter = 1;
        // Thirty frames with the lap count at its end would let a repeated hand-over show up as a
        // second driver or sound.
        frames(30);
        auto* driver = truck("Ann").get<vehicle::AIDriver>();
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->waypointPassRadius, 20.0f);
        EXPECT_EQ(state::GamePlay::RaceFinished, c.declared);
        EXPECT_EQ(board().flag, c.declared ? 1 : 0);
        EXPECT_EQ(runtime.audio().playCount("thuglife") - before, c.declared ? 1 : 0);
        int drivers = 0;
        for (const auto& comp : truck("Ann").components())
            drivers += dynamic_cast<vehicle::AIDriver*>(comp.get()) ? 1 : 0;
        EXPECT_EQ(drivers, 1);
    }
}

TEST_F(LapBoard, APlayerTruckThatAlreadyHasAComputerDriverNeverFinishes) {
    // The extra hook runs after the trucks are built, so Ann can be found. A driver already on her
    // truck keeps the finish from being declared.
    setup.extra = [](engine::Scene& s) {
        for (const auto& o : s.roots())
            if (o->name == "Ann") o->add<vehicle::AIDriver>();
    };
    startRace();
    state::FinishLine::lapscounter = 1;
    frames(10);
    EXPECT_FALSE(state::GamePlay::RaceFinished);
}

TEST_F(LapBoard, ARaceWithoutAPlayerTruckReportsItOnceAndCarriesOn) {
    setup.trucks = {{"Red", "AI", 4.0f}};
    startRace();
    state::FinishLine::lapscounter = 1;
    seconds(2.5f);
    EXPECT_EQ(logs.count(engine::LogLevel::Error,
                         "LapCounter: no truck tagged Player to hand to the computer driver"),
              1);
    EXPECT_FALSE(state::GamePlay::RaceFinished);
    EXPECT_EQ(runtime.findFirst<vehicle::RaceCamera>()->view(), 1);
}

TEST_F(LapBoard, CyclesTheCameraEveryTwoSecondsUntilThePlayerCrossesAgain) {
    startRace();
    auto& camera = *runtime.findFirst<vehicle::RaceCamera>();
    state::FinishLine::lapscounter = 1;
    // The view steps at 2 s and 4 s, so the checks sit at 1.9, 2.1 and 4.2 s of game time. The
    // paused seconds add no step.
    seconds(1.9f);
    EXPECT_EQ(camera.view(), 0);
    seconds(0.2f);
    EXPECT_EQ(camera.view(), 1);
    seconds(2.1f);
    EXPECT_EQ(camera.view(), 2);
    gamePlay().pause();
    seconds(5.0f);
    EXPECT_EQ(camera.view(), 2);
    gamePlay().Resume();
    state::FinishLine::lapscounter = 2;  // the computer drove the truck over the line again
    seconds(5.0f);
    EXPECT_EQ(camera.view(), 2);
}

TEST_F(LapBoard, OperationsCalledByNameAreRegistered) {
    for (const char* op : {"Crosslineoff", "CameraAction", "Laps", "LastLapInPlayer", "KnockoutPlayer"})
        EXPECT_NE(race::LapCounter::componentType().find(op), nullptr) << op;
}

}  // namespace race_core_tests
