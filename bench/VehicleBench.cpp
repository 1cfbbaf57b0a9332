/*
 * Times a single physics step with a grid of trucks on a real track, once with computer drivers
 * and once with the gas simply held down. Race loads the track, builds the scene from it and runs
 * the first seconds through whole frames. The timed loop then calls the physics world directly, so
 * the rest of a frame's work is not in the figure.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "support/TestRuntime.h"
#include "vehicle/AIDriver.h"
#include "vehicle/PhysicsWorld.h"
#include "vehicle/Track.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WaypointRoute.h"

namespace {

// A race on the longest track: barriers, route and five trucks on the grid, released and
// a few seconds into the race.
struct Race {
    explicit Race(bool driven) : runtime(dir / "prefs.sqlite") {
        engine::log::setQuiet(true);
        std::string error;
        track = *vehicle::TrackData::load(std::string(DUSTLINE_ASSETS) + "/tracks/level10.json", error);
        // The scene is built inside loadScene and reads the track through this, so the track has
        // to be loaded before that call.
        runtime.setBuildList({{"Bench", [this, driven](engine::Scene& s) {
                                   s.create("Physics").add<vehicle::PhysicsWorld>().addStaticBoxes(
                                       track.barriers());
                                   auto& route = s.create("Route").add<vehicle::WaypointRoute>();
                                   route.points = track.waypoints();
                                   route.roadWidth = track.roadWidth;
                                   for (const vehicle::Pose& p : track.gridSlots()) {
                                       auto& o = s.create("Truck");
                                       o.local.position = p.position;
                                       o.local.rotation = p.rotation;
                                       auto& c = o.add<vehicle::VehicleController>();
                                       // Without a driver nothing here steers or lifts the gas, so
                                       // these trucks just keep pushing forward.
                                       if (driven)
                                           o.add<vehicle::AIDriver>();
                                       else
                                           c.gas = 1.0f;
                                   }
                               }}});
        runtime.loadScene(0);
        // 180 frames of 1/60 s are three seconds of race.
        for (int i = 0; i < 180; ++i) runtime.frame(1.0f / 60.0f);
        world = runtime.findFirst<vehicle::PhysicsWorld>();
    }
    // Declared before the runtime, whose preferences file lies in this folder: the folder is there
    // when the runtime is constructed and outlives it on the way out.
    testing_support::TempDir dir;
    engine::Runtime runtime;
    vehicle::TrackData track;
    vehicle::PhysicsWorld* world = nullptr;
};

void physicsStep(benchmark::State& state, bool driven) {
    Race race(driven);
    // Each step carries the same race on by fixedDelta, so the iterations time successive moments,
    // not one repeated state.
    for (auto _ : state) race.world->step(engine::Time::fixedDelta);
    state.counters["trucks"] = static_cast<double>(race.world->vehicles().size());
    state.counters["barriers"] = race.world->staticBoxCount();
}

void BM_StepFiveComputerTrucks(benchmark::State& state) { physicsStep(state, true); }
void BM_StepFiveTrucksFullGas(benchmark::State& state) { physicsStep(state, false); }

}  // namespace

BENCHMARK(BM_StepFiveComputerTrucks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepFiveTrucksFullGas)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
