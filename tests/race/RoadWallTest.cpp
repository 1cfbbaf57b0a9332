/*
 * Checks how walls are built at the checkpoints and how a truck's progress changes as it drives
 * through them. On the default track the road runs along +x with walls 1 to 3 at x 20, 40 and 60,
 * each facing back toward the start. A truck's lastPointIndex is the last wall it passed, and a
 * wall reacts only to a truck that is heading for it. The finish line sits on the first wall of a
 * lap race and on the last one of a point-to-point race.
 */
#include <cmath>

#include "RaceFixture.h"
#include "engine/Math.h"
#include "race/FinishLine.h"
#include "race/Utils.h"
#include "state/Keys.h"

namespace race_core_tests {

class TrackProgress : public RaceTest {
protected:
    TrackProgress() { setup.gamePlay = false; }
};

TEST_F(TrackProgress, BuildsNumberedWallsAcrossTheRoadFacingBackWithTheLineOnTheFirst) {
    startRace();
    auto& r = ranking();
    ASSERT_EQ(r.getNumbersOfCheckPoints(), 3);
    // Start, three checkpoints and finish make five points, so roadPoints[k] is checkpoint k,
    // while its wall is checkPoints[k - 1].
    ASSERT_EQ(r.roadPoints.size(), 5u);
    EXPECT_EQ(r.roadPoints[0]->name, "StartPoint");
    EXPECT_EQ(r.roadPoints[2]->name, "CheckPoint2");
    EXPECT_EQ(r.roadPoints[4]->name, "FinishPoint");
    for (int k = 1; k <= 3; ++k) {
        SceneObject& wall = *r.checkPoints[static_cast<std::size_t>(k - 1)];
        SCOPED_TRACE(k);
        EXPECT_EQ(wall.get<race::RoadWall>()->wallIndex, k);
        // The wall is centred at height 1 although the checkpoint object is at 3, so it does not
        // take over the object's height.
        EXPECT_NEAR(glm::distance(wall.position(), Vec3(20.0f * static_cast<float>(k), 1.0f, 0.0f)), 0.0f,
                    1e-4f);
        EXPECT_NEAR(glm::distance(wall.forward(), Vec3(-1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
        EXPECT_EQ(wall.get<race::FinishLine>() != nullptr, k == 1);
    }
    EXPECT_EQ(r.checkPoints[0]->get<race::FinishLine>()->numbersOfLaps, 1);
    // the checkpoint objects themselves stay as they were
    EXPECT_EQ(object("CheckPoint1").position().y, 3.0f);
}

TEST_F(TrackProgress, TurnsAWallAtABendByHalfTheAngle) {
    setup.checkpoints = 1;
    // Moves the finish point while the scene is being built, before the walls are turned to fit
    // the road.
    setup.extra = [](engine::Scene& s) {
        // the finish direction point round a right-angle bend to the left (+z)
        for (const auto& o : s.roots())
            if (o->name == "FinishPoint") o->local.position = Vec3(20.0f, 0.0f, 20.0f);
    };
    startRace();
    SceneObject& wall = *ranking().checkPoints[0];
    // On a straight road the wall has yaw -90, which is forward (-1, 0, 0). The road bends by 90
    // degrees, half of that is 45, so the yaw becomes -135 and forward about (-0.71, 0, -0.71).
    float expectedYaw = -90.0f - 45.0f;
    Vec3 forward(std::sin(glm::radians(expectedYaw)), 0.0f, std::cos(glm::radians(expectedYaw)));
    EXPECT_NEAR(glm::distance(wall.forward(), forward), 0.0f, 1e-5f);
}

// A bend either way round stands its wall on the bisector, facing back down the road:
// the forward axis halfway between "toward the previous point" and "away from the next".
TEST_F(TrackProgress, StandsTheWallOnTheBisectorOfBendsEitherWayRound) {
    // The sign picks the side of the bend and the size only the distance to the finish point. The
    // wall may depend on the side alone, since both directions are normalized.
    for (float side : {20.0f, -20.0f, 5.0f, -5.0f, 60.0f, -60.0f}) {
        setup.checkpoints = 1;
        setup.extra = [side](engine::Scene& s) {
            for (const auto& o : s.roots())
                if (o->name == "FinishPoint") o->local.position = Vec3(20.0f, 0.0f, side);
        };
        startRace();
        SceneObject& wall = *ranking().checkPoints[0];
        Vec3 c = wall.position();
        auto flat = [](Vec3 v) { return glm::normalize(engine::flat(v)); };
        Vec3 back = flat(ranking().directionForTheStartCheckPoint->position() - c);
        Vec3 ahead = flat(Vec3(20.0f, 0.0f, side) - c);
        // For side 20, back is (-1, 0, 0) and ahead is (0, 0, 1), so the wall faces along (-1, 0,
        // -1); for -20 the z sign flips.
        Vec3 expected = glm::normalize(back - ahead);
        EXPECT_NEAR(glm::distance(wall.forward(), expected), 0.0f, 1e-4f) << "bend toward z = " << side;
    }
}

TEST_F(TrackProgress, PutsTheLineOnTheLastWallOfAPointToPointRaceAndNoneWithoutCheckpoints) {
    setup.isLap = false;
    startRace();
    EXPECT_EQ(runtime.findAll<race::FinishLine>().size(), 1u);
    EXPECT_NE(ranking().checkPoints[2]->get<race::FinishLine>(), nullptr);

    // Starting again without checkpoints also shows that no wall or line from the first race is
    // left behind.
    setup.checkpoints = 0;
    startRace(2);
    EXPECT_TRUE(runtime.findAll<race::FinishLine>().empty());
    EXPECT_TRUE(runtime.findAll<race::RoadWall>().empty());
}

TEST_F(TrackProgress, PassingAWallOnTheFarSideCountsAndBackingOutDoesNot) {
    struct Case {
        const char* what;
        int startIndex;
        float from;               // put there first
        std::vector<float> path;  // x positions driven to in turn
        int expected;
    };
    // Backing out of wall 2 leaves 1, because wall 1 was passed on the way from x 10. Backing out
    // of wall 1 after wall 3 leaves 0, not the earlier 3; with either value the truck is heading
    // for wall 1.
    const std::vector<Case> cases = {
        {"through wall 1", 0, 10.0f, {25.0f}, 1},
        {"into wall 1 and back out", 0, 10.0f, {20.0f, 10.0f}, 0},
        {"through walls 1 and 2", 0, 10.0f, {45.0f}, 2},
        {"into wall 2 and back out", 0, 10.0f, {40.0f, 30.0f}, 1},
        {"after wall N, into wall 1 and back out", 3, 10.0f, {20.0f, 10.0f}, 0},
        {"after wall N, through wall 1", 3, 10.0f, {25.0f}, 1},
        {"wall 3 ignores a truck heading for wall 1", 0, 50.0f, {65.0f}, 0},
        {"wall N ignores a truck that has passed it", 3, 50.0f, {65.0f}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state::resetStatics();
        startRace();
        car("Ann").lastPointIndex = c.startIndex;
        // Teleporting puts the truck at its start without counting the walls in between; only the
        // drives after it may change the index.
        teleport("Ann", c.from);
        for (float x : c.path) drive("Ann", x);
        EXPECT_EQ(car("Ann").lastPointIndex, c.expected);
    }
}

TEST_F(TrackProgress, AWallAlreadyPassedIgnoresATruckDrivingBackThroughIt) {
    startRace();
    drive("Ann", 45.0f);
    ASSERT_EQ(car("Ann").lastPointIndex, 2);
    // The way out logged an entry at walls 1 and 2, so the log is emptied before the drive back
    // through both.
    logs.clear();
    drive("Ann", 15.0f);
    EXPECT_EQ(car("Ann").lastPointIndex, 2);
    EXPECT_EQ(logs.count(engine::LogLevel::Info, "Roadwall"), 0);
}

TEST_F(TrackProgress, LogsRoadwallWhenATruckEntersTheWallItIsHeadingFor) {
    setup.isLap = false;
    startRace();
    drive("Ann", 45.0f);
    EXPECT_EQ(logs.count(engine::LogLevel::Info, "Roadwall"), 2);
}

TEST_F(TrackProgress, CollidersWithoutProgressAreIgnoredByWallsAndTheLine) {
    // The crate has the player's tag and a movable collider but no progress component, so the tag
    // alone must not count as a lap. The line is on wall 1 here, which the crate crosses once,
    // hence the single warning.
    setup.extra = [](engine::Scene& s) {
        auto& o = s.create("Crate");
        o.tag = "Player";
        o.local.position = Vec3(10.0f, 1.0f, 8.0f);
        o.add<engine::BoxCollider>().movable = true;
    };
    startRace();
    drive("Crate", 45.0f);
    EXPECT_EQ(state::FinishLine::lapscounter, -1);
    EXPECT_EQ(logs.count(engine::LogLevel::Warning, "You've missed some check point."), 1);
}

}  // namespace race_core_tests
