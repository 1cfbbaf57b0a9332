/*
 * Supplies the shared ground for the vehicle tests: loaders for the asset files and a fixture that
 * builds scenes and trucks. A test first loads a world, empty or made from a track, and then adds
 * trucks to whichever scene is active. Track worlds keep their data in the fixture's track member,
 * which the scene's builder reads and the tests may query.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "support/TestRuntime.h"
#include "vehicle/AIDriver.h"
#include "vehicle/PhysicsWorld.h"
#include "vehicle/Track.h"
#include "vehicle/TruckCatalog.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WaypointRoute.h"

namespace vehicle_tests {

// DUSTLINE_ASSETS has to be defined at compile time as a string holding the asset folder.
inline std::string assetPath(const std::string& name) { return std::string(DUSTLINE_ASSETS) + "/" + name; }

// The eleven track files in game order: "level1.json".."level10.json", then "tutorial.json".
inline std::string trackFile(int n) {
    // Numbers above 10 all give the tutorial, so 3 is "level3.json" and 11 is "tutorial.json".
    return n <= 10 ? "level" + std::to_string(n) + ".json" : "tutorial.json";
}

// Height is dropped so that settling on the springs does not count as movement: (0, 5, 0) and (3,
// 0, 4) are 5 apart.
inline float flatDistance(engine::Vec3 a, engine::Vec3 b) {
    engine::Vec3 d = a - b;
    d.y = 0.0f;
    return glm::length(d);
}

inline vehicle::TrackData loadTrack(const std::string& file) {
    std::string error;
    auto t = vehicle::TrackData::load(assetPath("tracks/" + file), error);
    EXPECT_TRUE(t) << error;
    // A failed load is recorded above, and the caller goes on with an empty track instead of
    // dereferencing a missing one.
    return t ? *t : vehicle::TrackData{};
}

// The trucks of assets/trucks.json, in garage order.
inline std::vector<vehicle::TruckData> truckFigures() {
    std::string error;
    auto trucks = vehicle::loadTrucks(assetPath("trucks.json"), error);
    EXPECT_TRUE(trucks) << error;
    return trucks ? *trucks : std::vector<vehicle::TruckData>{};
}

// A scene with a physics world (flat ground, no barriers unless a track is built in).
class DrivingTest : public testing_support::RuntimeTest {
protected:
    engine::Scene& emptyWorld() {
        int i = addScene("Drive", [](engine::Scene& s) { s.create("Physics").add<vehicle::PhysicsWorld>(); });
        return load(i);
    }

    // A race scene from a track file: terrain, barriers, the route, and no trucks yet.
    engine::Scene& trackWorld(const std::string& file) {
        std::string error;
        auto loaded = vehicle::TrackData::load(assetPath("tracks/" + file), error);
        EXPECT_TRUE(loaded) << error;
        if (loaded) track = *loaded;
        return trackScene();
    }

    // The same for a track given as text.
    engine::Scene& trackWorldFrom(const std::string& text) {
        std::string error;
        auto loaded = vehicle::TrackData::parse(text, "test.json", error);
        EXPECT_TRUE(loaded) << error;
        if (loaded) track = *loaded;
        return trackScene();
    }

    engine::Scene& trackScene() {
        // The builder captures the fixture, not a copy of the track, so track must be filled
        // before the scene is loaded.
        int i = addScene("Track", [this](engine::Scene& s) {
            auto& physics = s.create("Physics").add<vehicle::PhysicsWorld>();
            physics.useTerrain(track.sharedTerrain());
            physics.addStaticBoxes(track.barriers());
            auto& route = s.create("Route").add<vehicle::WaypointRoute>();
            route.points = track.waypoints();
            route.roadWidth = track.roadWidth;
        });
        return load(i);
    }

    vehicle::VehicleController& truck(const std::string& name, engine::Vec3 position,
                                      engine::Quat rotation = engine::Quat(1, 0, 0, 0)) {
        engine::SceneObject& o = runtime.activeScene().create(name);
        // The pose is set before the controller is added, so the controller finds the truck
        // already in place.
        o.local.position = position;
        o.local.rotation = rotation;
        return o.add<vehicle::VehicleController>();
    }

    vehicle::VehicleController& truckAt(const std::string& name, const vehicle::Pose& pose) {
        return truck(name, pose.position, pose.rotation);
    }

    vehicle::TrackData track;
};

}  // namespace vehicle_tests
