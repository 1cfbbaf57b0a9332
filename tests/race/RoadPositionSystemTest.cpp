/*
 * Checks how racers are ordered and how that order reaches the place labels, the truck badges, the
 * player's place word and the info panel. A test edits the setup first, because startRace builds
 * the race from it, then writes each truck's progress directly instead of driving it there. Frames
 * must run after that, so that the segment points, the ranking and the labels catch up before
 * anything is read.
 */
#include "RaceFixture.h"
#include "state/Keys.h"

namespace race_core_tests {

// Trucks beside the road (z 50 and beyond), clear of every wall, ranked where they stand.
class Ranking : public RaceTest {
protected:
    Ranking() {
        setup.gamePlay = false;
        // The stored name has to equal the player truck's name for the place word to appear, so
        // tests that check the word call that truck Ann.
        runtime.prefs().setString(state::keys::Name, "Ann");
    }
    void lineUp(const std::vector<std::pair<std::string, std::string>>& trucks) {
        setup.trucks.clear();
        // Lanes lie four units apart, 50, 54, 58 and so on, which keeps trucks apart even when
        // they are placed at the same x.
        float lane = 50.0f;
        for (const auto& [name, tag] : trucks) {
            setup.trucks.push_back({name, tag, lane});
            lane += 4.0f;
        }
    }
    // Sets lap and last wall without crossing anything, and changes only x, so the truck stays in
    // its own lane. The ranking sees the result only after further frames.
    void place(const std::string& name, int lap, int wall, float x) {
        car(name).currentLap = lap;
        car(name).lastPointIndex = wall;
        Vec3 p = truck(name).position();
        truck(name).setPosition(Vec3(x, p.y, p.z));
    }
    // Each name is followed by a space, the last one too, so expected strings end in a space.
    std::string order() {
        std::string s;
        for (const auto& n : ranking().GetPositionsList()) s += n + " ";
        return s;
    }
};

TEST_F(Ranking, RanksByLapThenLastWallThenDistanceAlongTheSegment) {
    struct Case {
        const char* what;
        int lapA, wallA;
        float xA;
        int lapB, wallB;
        float xB;
        int expected;
    };
    // An expected -1 means A is ahead, 1 means B is. Walls stand at x 20, 40 and 60. After wall 3
    // the segment leads back toward wall 1, so in the last case x 65 beats x 75: the smaller x is
    // further along.
    const Case cases[] = {
        {"a lap ahead beats any wall and distance", 1, 0, 5.0f, 0, 3, 70.0f, -1},
        {"a lap behind", 0, 3, 70.0f, 1, 0, 5.0f, 1},
        {"a higher wall on the same lap beats distance", 0, 2, 41.0f, 0, 1, 39.0f, -1},
        {"a lower wall", 0, 1, 39.0f, 0, 2, 41.0f, 1},
        {"further along the same segment", 0, 1, 30.0f, 0, 1, 25.0f, -1},
        {"behind on the same segment", 0, 1, 25.0f, 0, 1, 30.0f, 1},
        {"exactly level", 0, 1, 30.0f, 0, 1, 30.0f, 0},
        {"no wall passed yet: heading for wall 1", -1, 0, 12.0f, -1, 0, 8.0f, -1},
        {"after wall N the segment heads back for wall 1", 0, 3, 65.0f, 0, 3, 75.0f, -1},
    };
    lineUp({{"A", "AI"}, {"B", "AI"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts a new race in the same test, so the static state of the previous one
        // has to go first.
        state::resetStatics();
        startRace();
        place("A", c.lapA, c.wallA, c.xA);
        place("B", c.lapB, c.wallB, c.xB);
        frames(2);  // segment points follow the new walls
        EXPECT_EQ(ranking().CompareCarPos(car("A"), car("B")), c.expected);
        // A tie does not settle which name comes first, so the list is compared only when one
        // truck leads.
        if (c.expected != 0) {
            EXPECT_EQ(order(), c.expected < 0 ? "A B " : "B A ");
        }
    }
}

TEST_F(Ranking, ATrackWithoutCheckpointsRanksAlongTheLineFromStartToFinish) {
    setup.checkpoints = 0;
    lineUp({{"A", "AI"}, {"B", "AI"}, {"C", "AI"}});
    startRace();
    place("A", -1, 0, 5.0f);
    place("B", -1, 0, 15.0f);
    place("C", -1, 0, 10.0f);
    frames(2);
    EXPECT_EQ(order(), "B C A ");
    EXPECT_EQ(car("A").prevPoint, object("StartPoint").position());
    EXPECT_EQ(car("A").nextPoint, object("FinishPoint").position());
}

TEST_F(Ranking, LabelsEachPlaceAndShowsThePlayersPlaceAsAWord) {
    // There are words for five places. Sixth place shows "none", the same text as when no truck
    // carries the stored name.
    const char* words[] = {"Ist", "2nd", "3rd", "Fourth", "Fifth", "none"};
    for (int playerPlace = 1; playerPlace <= 6; ++playerPlace) {
        SCOPED_TRACE(playerPlace);
        state::resetStatics();
        setup.positionLabels = 6;
        setup.positionNames = 6;
        lineUp({{"Red", "AI"}, {"Blue", "AI"}, {"Green", "AI"}, {"Pink", "AI"}, {"Gold", "AI"}});
        // Ann is inserted at the index of her intended place, so the setup order is also the
        // expected ranking. Lane 80 is clear of the other five, which take 50 to 66.
        setup.trucks.insert(setup.trucks.begin() + (playerPlace - 1), TruckSetup{"Ann", "Player", 80.0f});
        startRace();
        // the leader furthest along the first segment
        for (std::size_t i = 0; i < setup.trucks.size(); ++i)
            place(setup.trucks[i].name, -1, 0, 18.0f - 2.0f * static_cast<float>(i));
        frames(2);
        EXPECT_EQ(label("PlayerCarPositionOnScreen").text, words[playerPlace - 1]);
        // Label names count from zero and places from one: in third place Ann is written to
        // PositionName2 as "3-Ann".
        EXPECT_EQ(label("PositionName" + std::to_string(playerPlace - 1)).text,
                  std::to_string(playerPlace) + "-Ann");
        EXPECT_EQ(truck("Ann").child("Badge")->get<engine::SpriteRenderer>()->sprite,
                  "place" + std::to_string(playerPlace));
    }
}

TEST_F(Ranking, APlayerTruckNamedOtherwiseThanTheStoredNameKeepsTheWord) {
    lineUp({{"Ann", "Player"}, {"Red", "AI"}});
    // Replaces the name stored by the fixture before the race starts. Only the player's word
    // depends on it; the place label is still filled in.
    runtime.prefs().setString(state::keys::Name, "Someone");
    startRace();
    frames(2);
    EXPECT_EQ(label("PlayerCarPositionOnScreen").text, "none");
    EXPECT_EQ(label("PositionName0").text.substr(0, 2), "1-");
}

TEST_F(Ranking, TooFewPlaceImagesLogsAnErrorEachFrameButStillSorts) {
    setup.positionLabels = 2;
    lineUp({{"A", "AI"}, {"B", "AI"}, {"C", "AI"}});
    startRace();
    place("A", -1, 0, 5.0f);
    place("B", -1, 0, 15.0f);
    place("C", -1, 0, 10.0f);
    // Drops whatever was logged during the start, so the count below covers exactly the five
    // frames that follow.
    logs.clear();
    frames(5);
    EXPECT_EQ(logs.count(engine::LogLevel::Error, "Road Position System: please attach more position lables"),
              5);
    EXPECT_EQ(order(), "B C A ");
    // With fewer images than trucks the labelling is left out altogether, even for the places that
    // do have an image.
    EXPECT_EQ(label("PositionName0").text, "");
}

TEST_F(Ranking, TooFewPlaceNameLabelsAreReportedOnceAndSkipped) {
    setup.positionNames = 2;
    lineUp({{"A", "AI"}, {"B", "AI"}, {"C", "AI"}});
    startRace();
    place("A", -1, 0, 5.0f);
    frames(10);
    // Ten frames give one message, unlike the missing images above, which are reported every
    // frame. The truck in third place still gets its badge.
    EXPECT_EQ(logs.count(engine::LogLevel::Error, "Road Position System: no place name label for place 3"),
              1);
    EXPECT_EQ(truck("A").child("Badge")->get<engine::SpriteRenderer>()->sprite, "place3");
}

TEST_F(Ranking, ATruckWithoutABadgeIsReportedAndRankedButNotLabelled) {
    lineUp({{"Red", "AI"}, {"Blue", "AI"}});
    setup.trucks[0].badge = false;
    startRace();
    place("Red", -1, 0, 15.0f);
    place("Blue", -1, 0, 5.0f);
    frames(2);
    EXPECT_EQ(
        logs.count(engine::LogLevel::Error, "Car Red doesn't have position label and/or label controller"),
        1);
    EXPECT_EQ(order(), "Red Blue ");
    // Red keeps first place although it cannot be labelled, so label 0 stays empty and Blue is
    // written as second, not moved up.
    EXPECT_EQ(label("PositionName0").text, "");
    EXPECT_EQ(label("PositionName1").text, "2-Blue");
}

TEST_F(Ranking, ADestroyedTruckLeavesTheRanking) {
    lineUp({{"Red", "AI"}, {"Blue", "AI"}});
    startRace();
    // The truck is destroyed after the race has started, so it has to drop out of a ranking that
    // is already running.
    runtime.destroy(truck("Red"));
    frames(2);
    EXPECT_EQ(order(), "Blue ");
}

// ---------------------------------------------------------------- the info panel

TEST_F(Ranking, TheInfoPanelListsRacersFromZeroInRankingOrder) {
    lineUp({{"Ann", "Player"}, {"Red", "AI"}, {"Blue", "AI"}, {"Green", "AI"}});
    startRace();
    place("Red", -1, 0, 19.0f);
    place("Blue", -1, 0, 17.0f);
    place("Green", -1, 0, 15.0f);
    place("Ann", -1, 0, 1.0f);
    frames(2);
    // The panel numbers racers from 0, while the place labels start at 1, and it ends each row
    // with a newline, including the last.
    EXPECT_EQ(label("listOfRacingCars").text, "0 Red\n1 Blue\n2 Green\n3 Ann\n");
    EXPECT_EQ(label("numberOfCompletedLaps").text, "Lap: 0/1");
    EXPECT_EQ(label("bestTime").text, "Best time: 0:00:00");
}

TEST_F(Ranking, TheInfoPanelShowsNoLapsInAPointToPointRaceAndNoListWithoutRacers) {
    setup.isLap = false;
    lineUp({{"Ann", "Player"}});
    startRace();
    frames(2);
    EXPECT_EQ(label("numberOfCompletedLaps").text, "");

    // The second race has no trucks, so the panel has neither a list to show nor a player to take
    // lap times from.
    setup.trucks.clear();
    startRace(2);
    frames(2);
    EXPECT_EQ(label("listOfRacingCars").text, "");
    EXPECT_TRUE(logs.contains("UIHandler: no player truck with a CarHandler, the lap times stay blank"));
}

}  // namespace race_core_tests
