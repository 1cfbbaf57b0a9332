/*
 * Steps computer-driven trucks along tracks frame by frame and checks that they get round,
 * recover, overtake and reach pickups. A test builds a world, places a truck and gets a follower
 * from an AIDriver or from the truck's own autopilot. A PassLog hooked into that follower counts
 * waypoint passes, which the lap loop waits on and the order checks read. The world must be loaded
 * first, because the route is looked up in the running scene. A log has to be hooked before the
 * frames it should count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VehicleFixture.h"

using namespace vehicle_tests;
using engine::Vec3;
using vehicle::AIDriver;
using vehicle::RouteFollower;
using vehicle::VehicleController;

namespace {

// Follows one truck's waypoint passes: every pass must be the waypoint after the last.
struct PassLog {
    int count = 0;
    int last = -1;
    int outOfOrder = 0;
    // The callback holds a pointer to this log, so the log must stay at the same address for as
    // long as frames can run the follower.
    void hook(RouteFollower& f, int routeSize) {
        f.onPassed = [this, routeSize](int i) {
            // The first pass has nothing to be compared with, so a truck may join the route
            // anywhere. The modulo closes the loop: on a route of 50, waypoint 0 after 49 is in
            // order, while 1 after 49 adds one to the count of errors and checking goes on from 1.
            if (last >= 0 && i != (last + 1) % routeSize) ++outOfOrder;
            last = i;
            ++count;
        };
    }
};

}  // namespace

class RouteDrivingTest : public DrivingTest {
protected:
    // Valid only once a world with a route is loaded, as the result of findFirst is dereferenced
    // directly.
    int routeSize() { return runtime.findFirst<vehicle::WaypointRoute>()->size(); }

    // Runs until every log has a full lap of passes; returns the seconds it took.
    float lap(std::vector<PassLog*> passLogs, float limit) {
        // One pass more than there are waypoints, since the first only marks where the lap begins:
        // with 50 waypoints, 51 passes span 50 gaps.
        int need = routeSize() + 1;
        float t = 0.0f;
        auto done = [&] {
            for (auto* l : passLogs)
                if (l->count < need) return false;
            return true;
        };
        // Running into the limit is not reported here. The caller sees it as a returned time at or
        // above the limit, or as a log that is short of passes.
        while (!done() && t < limit) {
            frames(1);
            t += testing_support::kFrame;
        }
        return t;
    }
};

// One run of the lap test: a track file, and whether the truck's own autopilot drives instead of
// an added AIDriver.
struct LapCase {
    std::string file;
    bool autopilot;
};

class WholeLapTest : public RouteDrivingTest, public testing::WithParamInterface<LapCase> {};

TEST_P(WholeLapTest, DrivesAWholeLapPassingEveryWaypointInOrder) {
    const LapCase& c = GetParam();
    trackWorld(c.file);
    auto& t = truckAt("Driver", track.gridSlots()[0]);
    PassLog log;
    RouteFollower* follower = nullptr;
    if (c.autopilot) {
        t.autopilot = true;
        follower = &t.autopilotFollower();
    } else {
        follower = &t.object().add<AIDriver>().follower();
    }
    log.hook(*follower, routeSize());
    // Allows for an average of 7 m/s plus 10 s, so a 1400 m track gives 210 s. The loop gets 30 s
    // on top, so a lap that is a little slow still finishes and fails on its time, not on missing
    // passes.
    float slowest = track.length() / 7.0f + 10.0f;
    float took = lap({&log}, slowest + 30.0f);
    EXPECT_GE(log.count, routeSize() + 1) << c.file;
    EXPECT_EQ(log.outOfOrder, 0);
    EXPECT_LT(took, slowest) << c.file;
    // A lap quicker than the track's length at top speed would mean passes were credited without
    // the road being driven.
    EXPECT_GT(took, track.length() / t.topSpeed);
    if (c.autopilot) {
        EXPECT_EQ(t.get<AIDriver>(), nullptr);
    }
    EXPECT_EQ(follower->respawns(), 0);  // alone on the road it never needs rescuing
    RecordProperty("lapSeconds", std::to_string(took));
    // The up vector's height is the cosine of the tilt, so 0.9 accepts a lean of about 25 degrees.
    EXPECT_GT(t.object().up().y, 0.9f);
}

std::vector<LapCase> lapCases() {
    std::vector<LapCase> cases;
    for (int scene = 1; scene <= 11; ++scene) cases.push_back({trackFile(scene), false});
    cases.push_back({"tutorial.json", true});
    cases.push_back({"level10.json", true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Tracks, WholeLapTest, testing::ValuesIn(lapCases()),
                         [](const testing::TestParamInfo<LapCase>& p) {
                             // Test names may not contain a dot, so the name is cut there:
                             // level10.json becomes level10_autopilot or level10_driver. The
                             // suffix keeps the names apart when both modes use the same file.
                             std::string n = p.param.file;
                             n = n.substr(0, n.find('.'));
                             return n + (p.param.autopilot ? "_autopilot" : "_driver");
                         });

TEST_F(RouteDrivingTest, AFullGridOfComputerTrucksFinishesALapWithoutPilingUp) {
    trackWorld("level8.json");
    // Sized up front because the hooks and the list of pointers refer to the elements; growing the
    // vector later would leave them dangling.
    std::vector<PassLog> passes(5);
    std::vector<VehicleController*> trucks;
    for (int i = 0; i < 5; ++i) {
        auto& t = truckAt("AI" + std::to_string(i), track.gridSlots()[static_cast<std::size_t>(i)]);
        auto& ai = t.object().add<AIDriver>();
        // Skills run from 0.85 to 0.97 in steps of 0.03, so no two drivers on the grid are equally
        // skilled.
        ai.skill = 0.85f + 0.03f * static_cast<float>(i);
        passes[static_cast<std::size_t>(i)].hook(ai.follower(), routeSize());
        trucks.push_back(&t);
    }
    std::vector<PassLog*> all;
    for (auto& l : passes) all.push_back(&l);
    // The loop ends when the last truck has its lap, so the time is that of the slowest. If one
    // gets stuck, the time reaches the limit and the next check fails.
    float took = lap(all, track.length() / 5.0f + 30.0f);
    EXPECT_LT(took, track.length() / 5.0f + 30.0f);
    for (std::size_t i = 0; i < passes.size(); ++i) {
        EXPECT_GE(passes[i].count, routeSize() + 1) << "truck " << i;
        EXPECT_EQ(passes[i].outOfOrder, 0) << "truck " << i;
    }
}

TEST_F(RouteDrivingTest, DisablingTheDriverLetsTheTruckRollOutToAStop) {
    trackWorld("level1.json");
    auto& t = truckAt("Finisher", track.gridSlots()[0]);
    auto& ai = t.object().add<AIDriver>();
    seconds(8.0f);
    // Stops the test if the truck never got up to speed, since rolling out from a standstill would
    // prove nothing.
    ASSERT_GT(t.speed(), 10.0f);
    ai.setEnabled(false);
    // Read with no frame in between: disabling the driver must itself release the gas, not leave
    // it to a later update.
    EXPECT_EQ(t.gas, 0.0f);
    float before = t.speed();
    seconds(1.0f);
    EXPECT_LT(t.speed(), before);  // coasting, no engine
    seconds(40.0f);
    EXPECT_LT(std::fabs(t.speed()), 0.5f);
}

TEST_F(RouteDrivingTest, ADriverAddedAtRunTimeTakesOverFromThePlayersKeys) {
    trackWorld("level2.json");
    auto& t = truckAt("Player", track.gridSlots()[0]);
    t.readsKeyboard = true;
    runtime.input().keyDown("Down");  // the player holds the brake: the driver overrides it
    seconds(1.0f);
    auto& ai = t.object().add<AIDriver>();
    ai.waypointPassRadius = 20.0f;
    PassLog log;
    log.hook(ai.follower(), routeSize());
    seconds(20.0f);
    EXPECT_GT(log.count, 20);
    EXPECT_EQ(log.outOfOrder, 0);
}

TEST_F(RouteDrivingTest, ATruckFacingABarrierBacksOutAndCarriesOn) {
    trackWorld("level3.json");
    // at the road edge, nose almost against the barrier, square to the road
    vehicle::Pose p = track.poseAt(100.0f, 0.5f * track.roadWidth - 1.0f);
    // Facing along the track's right puts the truck at a right angle to its route, so the passes
    // counted below can come only after it has turned itself free.
    p.rotation = engine::lookRotation(track.rightAt(100.0f));
    auto& t = truck("Stuck", p.position, p.rotation);
    auto& ai = t.object().add<AIDriver>();
    PassLog log;
    log.hook(ai.follower(), routeSize());
    seconds(30.0f);
    EXPECT_GT(log.count, 10);
    EXPECT_EQ(log.outOfOrder, 0);
}

TEST_F(RouteDrivingTest, AnOverturnedTruckIsPutBackOnTheRouteFacingTheRightWay) {
    trackWorld("level4.json");
    vehicle::Pose p = track.poseAt(200.0f);
    // The half turn is multiplied on the right, so it rolls the truck about its own length
    // whichever way the road points. The lift starts the upturned body above the road surface.
    auto& t = truck("Flipped", p.position + Vec3(0.0f, 1.5f, 0.0f),
                    p.rotation * engine::eulerRotation(0.0f, 0.0f, 180.0f));
    auto& ai = t.object().add<AIDriver>();
    seconds(6.0f);
    EXPECT_GE(ai.follower().respawns(), 1);
    EXPECT_GT(t.object().up().y, 0.9f);
    // Hooked only after the rescue has been checked, so the passes counted are progress made since
    // then.
    PassLog log;
    log.hook(ai.follower(), routeSize());
    seconds(10.0f);
    EXPECT_GT(log.count, 5);
}

TEST_F(RouteDrivingTest, ADriverSteersAroundASlowTruckRightAhead) {
    trackWorld("level1.json");
    // a truck parked in the middle of the road ahead, on the first straight
    vehicle::Pose ahead = track.poseAt(60.0f);
    auto& parked = truck("Parked", ahead.position, ahead.rotation);
    parked.setEnabled(false);  // held still: hitting it would stop the driver dead
    // From -10 to the parked truck at 60 leaves the driver 70 m to get up to speed and move aside.
    auto& t = truckAt("Driver", track.poseAt(-10.0f));
    t.object().add<AIDriver>();
    float closest = 1e9f;
    for (int i = 0; i < 60 * 12; ++i) {
        frames(1);
        // Sampled every frame, because a check at the end would miss a truck that had driven
        // through the other.
        closest = std::min(closest, flatDistance(t.object().position(), parked.object().position()));
    }
    EXPECT_GT(closest, 2.3f);  // went by beside it, not through its middle
    EXPECT_LT(flatDistance(parked.object().position(), ahead.position), 0.5f);
}

TEST_F(RouteDrivingTest, NoRouteInTheSceneMeansTheDriverLeavesThePedalsAlone) {
    emptyWorld();
    auto& t = truck("Lost", Vec3(0.0f));
    t.object().add<AIDriver>();
    seconds(3.0f);
    EXPECT_EQ(t.gas, 0.0f);
    EXPECT_LT(flatDistance(t.object().position(), Vec3(0.0f)), 0.05f);
}

TEST_F(RouteDrivingTest, ABoughtSpeedUpgradeShortensALapOfTheAutopilot) {
    // Each call loads the track again and places a new truck on the same slot, so the upgrade is
    // the only input that differs.
    auto lapTime = [&](int upgrade) {
        trackWorld("level2.json");
        auto& t = truckAt("Driver", track.gridSlots()[0]);
        t.applyUpgrade(upgrade);
        t.autopilot = true;
        PassLog log;
        log.hook(t.autopilotFollower(), routeSize());
        return lap({&log}, 200.0f);
    };
    float plain = lapTime(0);
    float upgraded = lapTime(2);
    // Two laps that both ran into the 200 s limit would come out equal and fail here too.
    EXPECT_LT(upgraded, plain - 1.0f) << plain << " s against " << upgraded << " s";
}

// Where a truck stands in the way on the driver's line: where that line hugs one edge of
// the road, or where it runs down the middle into a bend.
enum class Blocked { atAnEdge, beforeABend };

// How far a point is from the racing line: from the nearer of the two pieces of it either
// side of the closest waypoint.
float offLine(const vehicle::WaypointRoute& route, Vec3 p) {
    int n = route.nearest(p);
    float best = 1e9f;
    // The closest waypoint ends one piece and starts the next, and the point may lie beside
    // either. At the ends of the route lineAt is asked for -1 or for the route's size.
    for (int i : {n - 1, n}) {
        Vec3 a = route.lineAt(i), b = route.lineAt(i + 1);
        Vec3 ab = b - a;
        ab.y = 0.0f;
        // Finds how far along the piece the point lies, with height left out. For a piece 10 m
        // long and a point 4 m along and 3 m aside, t is 40 / 100 = 0.4 and the distance 3 m. The
        // clamp keeps the result on the piece, and the small minimum avoids dividing by zero when
        // both ends coincide.
        float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, flatDistance(p, a + (b - a) * t));
    }
    return best;
}

struct PassCase {
    std::string name;
    std::string file;
    Blocked where;
};

class OvertakeTest : public RouteDrivingTest, public testing::WithParamInterface<PassCase> {};

TEST_P(OvertakeTest, GoesByOnTheSideWithRoomOrInsideTheBendThenBackToTheLine) {
    const PassCase& c = GetParam();
    trackWorld(c.file);
    const auto* route = runtime.findFirst<vehicle::WaypointRoute>();
    const float half = 0.5f * track.roadWidth;
    // Turns the waypoint's direction a quarter turn on the ground, to its right: (0, 0, 1) becomes
    // (1, 0, 0). Dot products with it are positive to the right and negative to the left.
    auto across = [&](int i) { return Vec3(route->direction(i).z, 0.0f, -route->direction(i).x); };
    int at = -1;
    int expect = 0;  // +1: it should go by on the right, -1 on the left
    // Takes the first waypoint that fits. Starting at 10 keeps the driver's start, seven waypoints
    // back, at index 3 or later.
    for (int i = 10; i < route->size() - 12 && at < 0; ++i) {
        float line = glm::dot(route->lineAt(i) - route->at(i), across(i));
        // The sideways part of the direction four waypoints on, which for unit vectors is the sine
        // of the turn: 0.15 is a bend of almost 9 degrees.
        float bend = glm::dot(route->direction(i + 4), across(i));
        if (c.where == Blocked::atAnEdge && std::fabs(line) > half - 3.0f) {
            at = i;
            // A line along the right edge leaves room only on the left, and the other way round.
            expect = line > 0.0f ? -1 : 1;
        } else if (c.where == Blocked::beforeABend && std::fabs(line) < 1.0f && std::fabs(bend) > 0.15f) {
            at = i;
            // The inside of the bend is the side it turns towards, so a right-hand bend expects a
            // pass on the right.
            expect = bend > 0.0f ? 1 : -1;
        }
    }
    ASSERT_GE(at, 0) << c.name;
    Vec3 forward = route->direction(at);
    auto& parked = truck("Parked", route->lineAt(at), engine::lookRotation(forward));
    parked.setEnabled(false);
    auto& t = truck("Driver", route->lineAt(at - 7), engine::lookRotation(route->direction(at - 7)));
    t.object().add<AIDriver>();
    float sideAlongside = 0.0f;
    bool alongside = false;
    float closest = 1e9f;
    float offLineAfter = 1e9f;
    for (int i = 0; i < 60 * 20; ++i) {
        frames(1);
        Vec3 rel = t.object().position() - parked.object().position();
        closest = std::min(closest, flatDistance(t.object().position(), parked.object().position()));
        // Latches the side once, when the driver first comes within 1 m of drawing level, measured
        // along the road's direction at the parked truck. Later movement back to the line cannot
        // change it.
        if (!alongside && glm::dot(rel, forward) > -1.0f) {
            alongside = true;
            sideAlongside = glm::dot(rel, across(at));
        }
        // The driver gets 60 m beyond the parked truck to return to its line. If it never gets
        // that far, offLineAfter keeps its huge start value and the last check fails.
        if (glm::dot(rel, forward) > 60.0f) {
            offLineAfter = offLine(*route, t.object().position());
            break;
        }
    }
    ASSERT_TRUE(alongside) << c.name;
    EXPECT_GT(closest, 2.3f) << c.name;
    // Multiplying by the expected sign lets one check serve both sides: passing at -2.5 when -1 is
    // expected gives 2.5.
    EXPECT_GT(sideAlongside * static_cast<float>(expect), 2.0f) << c.name << ": went by at " << sideAlongside;
    EXPECT_LT(offLineAfter, 2.0f) << c.name << ": back on its line";
}

INSTANTIATE_TEST_SUITE_P(
    Passing, OvertakeTest,
    testing::Values(PassCase{"RoomOnlyOnOneSide", "level1.json", Blocked::atAnEdge},
                    PassCase{"RoomOnlyOnOneSideOfAnotherRoad", "level6.json", Blocked::atAnEdge},
                    PassCase{"BendAhead", "level3.json", Blocked::beforeABend},
                    PassCase{"BendAheadOnAnotherRoad", "level8.json", Blocked::beforeABend}),
    [](const testing::TestParamInfo<PassCase>& p) { return p.param.name; });

TEST_F(RouteDrivingTest, ADriverWithRoomInItsNitroMeterSteersThroughThePickupsNearItsLine) {
    // the nearest an empty-metered driver comes to each pickup of a lap, with the pickups
    // on its route or without them
    auto nearest = [&](bool listed) {
        trackWorld("level1.json");
        std::vector<Vec3> pickups;
        for (const auto& p : track.nitroPickups()) pickups.push_back(p.position);
        if (listed) runtime.findFirst<vehicle::WaypointRoute>()->pickups = pickups;
        auto& t = truckAt("Driver", track.gridSlots()[0]);
        auto& ai = t.object().add<AIDriver>();
        ai.follower().setNitro(0.0f);
        std::vector<float> out(pickups.size(), 1e9f);
        for (int i = 0; i < 60 * 40; ++i) {
            frames(1);
            for (std::size_t k = 0; k < pickups.size(); ++k)
                out[k] = std::min(out[k], flatDistance(t.object().position(), pickups[k]));
        }
        return out;
    };
    std::vector<float> seeking = nearest(true);
    std::vector<float> ignoring = nearest(false);
    // Without pickups the loop below would check nothing and pass.
    ASSERT_GE(seeking.size(), 2u);
    bool aside = false;
    for (std::size_t k = 0; k < seeking.size(); ++k) {
        // through the pickup's box (3.6 m across) with the truck's middle
        EXPECT_LT(seeking[k], 1.5f) << "pickup " << k << " (off its line by " << ignoring[k] << " m)";
        // At least one pickup must lie more than 3 m from the path driven without the list;
        // otherwise simply following the line could have collected them all.
        aside = aside || ignoring[k] > 3.0f;
    }
    EXPECT_TRUE(aside) << "a pickup the line alone misses";
}
