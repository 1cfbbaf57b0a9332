#pragma once

#include <functional>
#include <string>

#include "engine/Collider.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "state/CrossScene.h"
#include "support/TestRuntime.h"

namespace race_track_tests {

// A flat stretch of track: tagged trigger volumes and trucks that carry a movable box, moved
// through the volumes by real frames.
class TrackTest : public testing_support::RuntimeTest {
protected:
    TrackTest() { state::resetStatics(); }
    ~TrackTest() override { state::resetStatics(); }

    // Builds the scene described by `build` and starts it.
    void startScene(const std::function<void(engine::Scene&)>& build) {
        load(addScene("Track", build));
        frames(1);
    }

    static engine::SceneObject& volume(engine::Scene& s, const std::string& tag, engine::Vec3 at,
                                       float yawDeg = 0.0f,
                                       engine::Vec3 size = engine::Vec3(10.0f, 4.0f, 10.0f)) {
        auto& o = s.create(tag + "Volume");
        o.tag = tag;
        o.local.position = at;
        o.local.rotation = engine::yawRotation(yawDeg);
        auto& box = o.add<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        return o;
    }

    static engine::SceneObject& truck(engine::Scene& s, const std::string& name, const std::string& tag,
                                      engine::Vec3 at, float yawDeg = 0.0f) {
        auto& o = s.create(name);
        o.tag = tag;
        o.local.position = at;
        o.local.rotation = engine::yawRotation(yawDeg);
        auto& box = o.add<engine::BoxCollider>();
        box.movable = true;
        box.size = engine::Vec3(2.0f, 1.0f, 4.0f);
        return o;
    }

    // Puts the object somewhere and runs enough frames for a physics step to see it there.
    void driveTo(engine::SceneObject& o, engine::Vec3 at) {
        o.setPosition(at);
        frames(3);
    }
};

// Far from every volume of the fixtures.
inline const engine::Vec3 kOffTrack{0.0f, 0.0f, -500.0f};
// Where the tests that need the clap volume put it.
inline const engine::Vec3 kInsideClap{0.0f, 0.0f, 200.0f};

}  // namespace race_track_tests
