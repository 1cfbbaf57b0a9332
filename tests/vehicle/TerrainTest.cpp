/*
 * Holds the ground to one height wherever it is asked for: by the game's own height query, by
 * Bullet's rays, by the lattice values behind them, and by the road, pickups and barriers laid on
 * it. Real level files serve for the broad checks, while a made-up stadium track with known
 * straights and bends serves where a bank or a jump needs exact figures. The last part drives a
 * truck on autopilot over that stadium and judges the ride by the extremes gathered on each frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleFixture.h"
#include "vehicle/BulletMath.h"
#include "vehicle/Terrain.h"

using namespace vehicle_tests;
using engine::Vec3;
using vehicle::Surface;
using vehicle::Terrain;
using vehicle::TrackData;

namespace {

// Two 200 m straights joined by half circles of 50 m radius, driven from the west end of
// the southern straight towards the east; about 710 m around.
std::string stadium(const std::string& terrain) {
    return R"({
  "format": 1, "name": "Stadium", "lap": true, "roadWidth": 14, "checkpointSpacing": 60, "reward": 100,
  "points": [[-100, -50], [0, -50], [100, -50], [135, -35], [150, 0], [135, 35], [100, 50],
             [0, 50], [-100, 50], [-135, 35], [-150, 0], [-135, -35]],
  "opponents": [],
  "terrain": )" +
           terrain + "\n}";
}

// A text that does not parse fails the test with the parser's message and yields an empty track.
// EXPECT is used because ASSERT can only leave a function that returns void.
TrackData stadiumTrack(const std::string& terrain) {
    std::string error;
    auto t = TrackData::parse(stadium(terrain), "stadium.json", error);
    EXPECT_TRUE(t) << error;
    return t ? *t : TrackData{};
}

}  // namespace

// Compares three answers for the same spot: the height query, a vertical Bullet ray, and the
// terrain's own raycast. They must agree, or wheels would ride on a different surface from the one
// that bodies hit.
TEST(Terrain, TheHeightTheGameAsksIsTheGroundBulletCollidesWith) {
    TrackData t = loadTrack("level10.json");
    const Terrain& ground = t.terrain();
    vehicle::PhysicsWorld world;
    world.useTerrain(t.sharedTerrain());
    const auto& g = ground.grid();
    ASSERT_GT(g.countX, 100);
    ASSERT_EQ(g.heights.size(), static_cast<std::size_t>(g.countX * g.countZ));
    EXPECT_GT(ground.maxHeight() - ground.minHeight(), 3.0f);
    // points on the road and far from it, at odd places inside cells
    for (int i = 0; i < 400; ++i) {
        // Multiples of a fraction, taken modulo 1, scatter the points without a random generator,
        // so a failure comes back at the same i. For i = 1 this gives fx = 0.618 and fz = 0.885.
        float fx = std::fmod(0.6180339f * static_cast<float>(i), 1.0f);
        float fz = std::fmod(0.7548776f * static_cast<float>(i) + 0.13f, 1.0f);
        // Even i falls on or near the road, up to 10 m either side of the centre line; odd i falls
        // anywhere on the grid. A grid of countX points spans countX - 1 cells, hence the minus
        // one.
        Vec3 p = i % 2 == 0 ? t.pointAt(t.length() * fx) + t.rightAt(t.length() * fx) * (fz * 20.0f - 10.0f)
                            : Vec3(g.originX + fx * g.cell * static_cast<float>(g.countX - 1), 0.0f,
                                   g.originZ + fz * g.cell * static_cast<float>(g.countZ - 1));
        float h = ground.height(p.x, p.z);
        btVector3 from(p.x, h + 50.0f, p.z), to(p.x, h - 50.0f, p.z);
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        // The ray joins the wheel ray group and looks for the ground group only, so nothing else
        // can be reported as the hit.
        hit.m_collisionFilterGroup = vehicle::group::wheelRay;
        hit.m_collisionFilterMask = vehicle::group::ground;
        world.bullet().rayTest(from, to, hit);
        ASSERT_TRUE(hit.hasHit()) << i;
        EXPECT_NEAR(hit.m_hitPointWorld.y(), h, 2e-3f) << "at " << p.x << ", " << p.z;
        Vec3 n = ground.normal(p.x, p.z);
        // For two unit vectors a dot product of 0.999 means an angle of about 2.6 degrees, the
        // most the two normals may differ.
        EXPECT_NEAR(
            glm::dot(n, Vec3(hit.m_hitNormalWorld.x(), hit.m_hitNormalWorld.y(), hit.m_hitNormalWorld.z())),
            1.0f, 1e-3f);

        // a wheel's ray finds the same point
        float fraction = 0.0f;
        Vec3 at, normal;
        // This segment drops 1.2 m while moving 0.1 m along x. On level ground it would meet the
        // surface after 0.8 of those 1.2 m, at a fraction of two thirds.
        ASSERT_TRUE(
            ground.raycast(Vec3(p.x, h + 0.8f, p.z), Vec3(p.x + 0.1f, h - 0.4f, p.z), fraction, at, normal));
        EXPECT_NEAR(at.y, ground.height(at.x, at.z), 1e-3f);
        // The fraction must count from the start of the segment to its end, so that mixing the two
        // ends by it lands on the reported point.
        Vec3 along = glm::mix(Vec3(p.x, h + 0.8f, p.z), Vec3(p.x + 0.1f, h - 0.4f, p.z), fraction);
        EXPECT_LT(glm::distance(along, at), 1e-3f);
    }
}

TEST(Terrain, AwayFromTheRoadLiesOnItsRollingHillsToAnEighthOfAMillimetre) {
    TrackData t = loadTrack("level10.json");
    const auto& g = t.terrain().grid();
    int open = 0;
    for (int z = 0; z < g.countZ; ++z)
        for (int x = 0; x < g.countX; ++x) {
            // Near the road the ground may be shaped to fit it, so only points reporting a
            // distance of 1e5 or more are held to the plain hills.
            if (g.roadDistance(x, z) < 1e5f) continue;
            ++open;
            float expected = Terrain::rolling(g.originX + g.cell * static_cast<float>(x),
                                              g.originZ + g.cell * static_cast<float>(z), t.relief.hills,
                                              t.relief.hillLength);
            // An eighth of a millimetre is half of a quarter millimetre step, the most that
            // rounding to the nearest step can add.
            ASSERT_NEAR(g.heights(x, z), expected, 0.125e-3f) << x << ", " << z;
        }
    // More than half the lattice must have been checked, or the loop could pass by skipping nearly
    // everything.
    EXPECT_GT(open, g.countX * g.countZ / 2);
}

// Fills three of the four tiles, one for each way of storing values, and leaves the fourth
// untouched. It then reads the whole lattice back, so a tile that spilled into its neighbour would
// show as well.
TEST(TerrainVertexValues, KeepEachTileExactOrInStepsOfAQuarterMillimetre) {
    // a 20 x 18 lattice: four tiles, those on the far edges cut short by them
    constexpr int countX = 20, countZ = 18, side = Terrain::VertexValues::tile;
    // Tile (1, 1) is never set, so its points must still read exactly this value; that is why
    // expected starts out filled with it and tolerance with zero.
    constexpr float fill = -7.5f;
    struct Case {
        const char* what;
        int tx, tz;
        // Allows the tile to be kept in steps. It is permission only: the third case allows steps,
        // but its 40 m spread must still come back exact.
        bool smooth;
        float spread;     // metres between its lowest and highest values
        // Steps are 1/4096 m, about 0.24 mm. Rounding to the nearest is off by at most half a
        // step, and 0.6 of one leaves a little room for float error at heights around 100 m.
        float tolerance;  // of what it reads back
    };
    const Case cases[] = {
        {"by the road, exact", 0, 0, false, 3.0f, 0.0f},
        {"open ground, in steps", 1, 0, true, 9.0f, 0.6f / 4096.0f},
        {"too tall for steps, so exact", 0, 1, true, 40.0f, 0.0f},
    };
    Terrain::VertexValues v(countX, countZ, fill);
    std::vector<float> expected(countX * countZ, fill), tolerance(countX * countZ, 0.0f);
    for (const Case& c : cases) {
        float values[side * side];
        for (int k = 0; k < side; ++k)
            for (int i = 0; i < side; ++i) {
                // Scatters the values between 100 and 100 + spread, so neighbours differ and a
                // mixed-up row or column cannot go unnoticed.
                float wobble = std::fmod(0.6180339f * static_cast<float>(k * side + i), 1.0f);
                values[k * side + i] = 100.0f + c.spread * wobble;
                int x = c.tx * side + i, z = c.tz * side + k;
                // setTile takes a full square of values even for a tile cut short by the edge.
                // Those outside the lattice are handed over but have no point to be read back
                // from.
                if (x >= countX || z >= countZ) continue;
                expected[z * countX + x] = values[k * side + i];
                tolerance[z * countX + x] = c.tolerance;
            }
        v.setTile(c.tx, c.tz, values, c.smooth);
    }
    ASSERT_EQ(v.size(), static_cast<std::size_t>(countX * countZ));
    for (int z = 0; z < countZ; ++z)
        for (int x = 0; x < countX; ++x) {
            std::size_t k = static_cast<std::size_t>(z * countX + x);
            // A tolerance of zero demands the very same float.
            ASSERT_NEAR(v(x, z), expected[k], tolerance[k]) << x << ", " << z;
            // The single index runs along x first, then z, and must give the same value as the
            // pair.
            ASSERT_EQ(v[k], v(x, z));
        }
}

// Vehicles or rays may ask for ground outside the grid, where the height has to carry on from the
// nearest edge point instead of dropping away.
TEST(Terrain, ContinuesAtTheHeightOfItsEdgeBeyondTheGrid) {
    TrackData t = loadTrack("level7.json");
    const Terrain& ground = t.terrain();
    const auto& g = ground.grid();
    float east = g.originX + g.cell * static_cast<float>(g.countX - 1);
    float north = g.originZ + g.cell * static_cast<float>(g.countZ - 1);
    // Tries both ends and the middle of the eastern and western edges.
    for (float z : {g.originZ, 0.5f * (g.originZ + north), north}) {
        EXPECT_FLOAT_EQ(ground.height(east + 500.0f, z), ground.height(east, z));
        EXPECT_FLOAT_EQ(ground.height(g.originX - 3000.0f, z), ground.height(g.originX, z));
    }
    EXPECT_FLOAT_EQ(ground.height(east + 1.0f, north + 1e5f), ground.height(east, north));
    // A coordinate of 1e30 is far more than an integer cell index can hold, so this fails if such
    // a value reaches the lookup unlimited and yields a height that is not finite.
    EXPECT_TRUE(std::isfinite(ground.height(1e30f, -1e30f)));
    EXPECT_EQ(ground.surface(east + 100.0f, north), Surface::sand);
}

TEST(Terrain, EveryTrackPutsItsRoadVolumesAndBarriersOnTheGround) {
    for (int scene = 1; scene <= 11; ++scene) {
        std::string file = trackFile(scene);
        SCOPED_TRACE(file);
        TrackData t = loadTrack(file);
        const Terrain& ground = t.terrain();
        // Passes when p floats `above` metres over the ground, give or take 5 cm. Nitro pickups
        // hang 1 m up; the other places lie on the ground itself.
        auto onGround = [&](Vec3 p, float above) {
            EXPECT_NEAR(p.y - above, ground.height(p.x, p.z), 0.05f);
        };
        for (const auto& p : t.checkpoints().checkpoints) onGround(p.position, 0.0f);
        for (const auto& p : t.gridSlots()) onGround(p.position, 0.0f);
        for (const auto& p : t.nitroPickups()) onGround(p.position, 1.0f);
        for (Vec3 w : t.waypoints()) onGround(w, 0.0f);
        for (float s = 0.0f; s < t.length(); s += 25.0f) {
            // Reaches the middle of the sand strip: with a 14 m road and 6 m of sand it would be 7
            // + 3 = 10 m from the centre line. Being mid-strip keeps the check clear of the
            // borders on both sides.
            Vec3 side = t.rightAt(s) * (0.5f * t.roadWidth + 0.5f * t.sandWidth());
            Vec3 c = t.pointAt(s);
            EXPECT_EQ(ground.surface(c.x, c.z), Surface::road);
            EXPECT_EQ(ground.surface(c.x + side.x, c.z + side.z), Surface::sand);
            EXPECT_EQ(ground.surface(c.x - side.x, c.z - side.z), Surface::sand);
        }
        // every barrier piece stands out of the ground from end to end and reaches into it
        for (const auto& b : t.barriers()) {
            // A piece runs along its own z axis. Stopping half a thickness short of its half
            // length keeps the two end points inside the piece.
            Vec3 along = b.rotation * Vec3(0.0f, 0.0f, b.halfExtents.z - 0.5f * TrackData::barrierThickness);
            for (Vec3 p : {b.center - along, b.center, b.center + along}) {
                float h = ground.height(p.x, p.z);
                // The bottom must be at least 10 cm under the ground at both ends and in the
                // middle, so that no gap opens below a piece on a slope.
                EXPECT_LT(p.y - b.halfExtents.y, h - 0.1f);
                EXPECT_GT(p.y + b.halfExtents.y, h + 0.6f);
            }
        }
        EXPECT_GT(ground.maxHeight() - ground.minHeight(), 1.0f) << "the ground has hills";
        if (scene >= 7 && scene <= 10) {
            EXPECT_FALSE(t.relief.jumps.empty());
        }
    }
}

TEST(Terrain, RaisesTheOutsideOfABankedBend) {
    TrackData flat = stadiumTrack(R"({"bank": 0})");
    TrackData banked = stadiumTrack(R"({"bank": 10})");
    // halfway round the eastern half circle, whose centre is about (100, 0)
    float s = 0.0f;
    // The point furthest east is the middle of that bend. It is looked up on one track and used
    // for both, which works because they share the same points and differ only in their bank.
    for (float d = 0.0f; d < banked.length(); d += 1.0f)
        if (banked.pointAt(d).x > banked.pointAt(s).x) s = d;
    for (const TrackData* t : {&flat, &banked}) {
        // The road is 14 m wide, so -7 and 7 are its two edges. In this bend the edge with the
        // larger x is the outer one.
        Vec3 a = t->poseAt(s, -7.0f).position, b = t->poseAt(s, 7.0f).position;
        const Vec3& outside = a.x > b.x ? a : b;
        const Vec3& inside = a.x > b.x ? b : a;
        float rise = outside.y - inside.y;
        if (t == &flat) {
            EXPECT_NEAR(rise, 0.0f, 0.01f);
        } else {
            // Across 14 m a 10 degree bank lifts the outer edge by 14 * tan(10) = 2.47 m.
            EXPECT_NEAR(rise, 14.0f * std::tan(glm::radians(10.0f)), 0.4f);
        }
    }
    // and the straights stay level across
    Vec3 a = banked.poseAt(100.0f, -7.0f).position, b = banked.poseAt(100.0f, 7.0f).position;
    EXPECT_NEAR(a.y, b.y, 0.05f);
}

// Drives one truck by autopilot and keeps the extremes of the whole run, so each test can judge
// the ride afterwards from a few numbers. A test has to build its track with trackWorldFrom before
// calling drive, which takes the first grid place from it.
class DrivingOnTerrain : public DrivingTest {
protected:
    struct Run {
        float longestFlight = 0.0f;  // seconds with no wheel on the ground
        float lowestUp = 1.0f;       // of the truck's up vector
        float widest = 0.0f;         // metres from the centre line
        float leanIntoBend = 0.0f;   // largest sideways lean of the up vector towards the bend's centre
        float reached = 0.0f;        // metres along the road
    };

    Run drive(float seconds) {
        auto& truck = truckAt("Truck", track.gridSlots()[0]);
        truck.autopilot = true;
        Run run;
        float flight = 0.0f;
        for (float t = 0.0f; t < seconds; t += testing_support::kFrame) {
            frames(1);
            Vec3 p = truck.object().position();
            Vec3 up = truck.object().rotation() * Vec3(0, 1, 0);
            // A single wheel touching down sets the time back to zero, so longestFlight is one
            // unbroken flight and not the sum of several hops.
            flight = truck.wheelsOnGround() == 0 ? flight + testing_support::kFrame : 0.0f;
            run.longestFlight = std::max(run.longestFlight, flight);
            run.lowestUp = std::min(run.lowestUp, up.y);
            float best = 1e9f;
            float along = 0.0f;
            // The nearest centre line sample answers two questions at once: how far off the line
            // the truck is, and, by index times spacing, how far round the loop.
            for (std::size_t i = 0; i < track.centre().size(); ++i) {
                float d = flatDistance(track.centre()[i], p);
                if (d < best) {
                    best = d;
                    along = TrackData::sampleSpacing * static_cast<float>(i);
                }
            }
            run.widest = std::max(run.widest, best);
            // The truck starts behind the line, where the nearest sample belongs to the end of the
            // loop, about 700 m along. Counting only gains under 50 m keeps that from passing for
            // a whole lap: 700 is not below 0 + 50.
            if (along > run.reached && along < run.reached + 50.0f) run.reached = along;
            // Looks only at the middle of the eastern bend. Its centre lies to the west, so
            // leaning inwards turns the up vector towards -x.
            if (std::fabs(p.z) < 20.0f && p.x > 100.0f) run.leanIntoBend = std::max(run.leanIntoBend, -up.x);
        }
        return run;
    }
};

TEST_F(DrivingOnTerrain, ATruckFliesOffAJumpLandsOnItsWheelsAndDrivesOn) {
    // The jump covers 40 m to 56 m, well inside the first 200 m straight, so the truck has room to
    // land before the bend.
    trackWorldFrom(stadium(R"({"jumps": [{"at": 40, "length": 16, "height": 1.4}]})"));
    Run run = drive(16.0f);
    EXPECT_GT(run.longestFlight, 0.25f) << "the truck left the ground off the lip";
    EXPECT_GT(run.lowestUp, 0.8f) << "and never tipped over";
    EXPECT_GT(run.reached, 250.0f) << "and drove on into the bend";
    // Half the road is 7 m; after a landing the truck may stray up to 4 m past the edge.
    EXPECT_LT(run.widest, 7.0f + 4.0f);
}

TEST_F(DrivingOnTerrain, ATruckLeansWithABankedBendAndStaysOnTheRoad) {
    trackWorldFrom(stadium(R"({"bank": 12})"));
    Run run = drive(20.0f);
    EXPECT_GT(run.reached, 330.0f) << "through the whole eastern bend";
    // Half the 12 degree bank is enough to pass, since the springs and the turn itself also tilt
    // the truck.
    EXPECT_GT(run.leanIntoBend, std::sin(glm::radians(6.0f)));
    // An up.y of 0.9 means a tilt of about 26 degrees from upright.
    EXPECT_GT(run.lowestUp, 0.9f);
    EXPECT_LT(run.widest, 7.0f + 1.5f);
}
