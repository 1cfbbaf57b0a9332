// Cost of one frame of the runtime with a race-sized scene: 1,000 objects in a hierarchy
// (a quarter with a small component), 100 trigger volumes along a loop and 6 trucks
// driving round it through them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace {

// Turns its object by an angle in degrees (buildTrack passes glm::degrees to the same function).
// Scaling by the frame's delta gives 10 degrees a second at each frame rate, about 0.17 degrees in
// a frame of 1/60 s.
class Spinner : public engine::ComponentOf<Spinner> {
public:
    static void describe(engine::Describe<Spinner>& d) { d.name("Spinner"); }
    void onUpdate() override {
        object().local.rotation =
            object().local.rotation * engine::yawRotation(runtime().time().delta * 10.0f);
    }
};

class Driver : public engine::ComponentOf<Driver> {
public:
    static void describe(engine::Describe<Driver>& d) { d.name("Driver"); }
    float angle = 0.0f;
    float speed = 0.5f;
    void onFixedUpdate() override {
        // The angle is in radians and the circle's radius is 100 m, so a speed of 0.5 is 50 m/s
        // and a round takes about 12.6 s. The position is worked out afresh from the angle, so
        // rounding can't carry the truck off the circle.
        angle += speed * runtime().time().delta;
        object().local.position = engine::Vec3(100.0f * std::cos(angle), 0.5f, 100.0f * std::sin(angle));
        object().local.rotation =
            engine::yawRotation(-engine::yawOf(engine::Vec3(std::cos(angle), 0, std::sin(angle))));
    }
};

class Gate : public engine::ComponentOf<Gate> {
public:
    static void describe(engine::Describe<Gate>& d) { d.name("Gate"); }
    int passes = 0;
    // Counts entries by whichever collider arrives; BM_FrameLoop adds the gates' totals up as a
    // sign that the triggers really ran.
    void onTriggerEnter(engine::BoxCollider&) override { ++passes; }
};

void buildTrack(engine::Scene& s) {
    // 100 groups of 9 objects, three levels deep: 900 objects
    for (int g = 0; g < 100; ++g) {
        engine::SceneObject& group = s.create("Group" + std::to_string(g));
        group.local.position = engine::Vec3(static_cast<float>(g), 0, 0);
        for (int c = 0; c < 4; ++c) {
            engine::SceneObject& child = s.create("Part" + std::to_string(c), &group);
            child.local.position = engine::Vec3(0, 1, static_cast<float>(c));
            // Parts 0 and 2 spin and carry their leaves round with them, while the leaf of part 1
            // spins by itself: three of a group's nine objects change each frame, 300 over the 100
            // groups.
            if (c % 2 == 0) child.add<Spinner>();
            engine::SceneObject& leaf = s.create("Leaf", &child);
            leaf.local.position = engine::Vec3(0.5f, 0, 0);
            if (c == 1) leaf.add<Spinner>();
        }
    }
    // 100 trigger walls round a loop of radius 100 m
    for (int i = 0; i < 100; ++i) {
        // Neighbouring walls are 3.6 degrees apart, about 6.3 m along the circle. The angle stays
        // in radians for cos and sin and is converted only for yawRotation.
        float a = 2.0f * 3.14159265f * static_cast<float>(i) / 100.0f;
        engine::SceneObject& wall = s.create("CheckPoint" + std::to_string(i));
        wall.tag = "CheckPoint";
        wall.local.position = engine::Vec3(100.0f * std::cos(a), 1.0f, 100.0f * std::sin(a));
        wall.local.rotation = engine::yawRotation(-glm::degrees(a));
        auto& box = wall.add<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = engine::Vec3(0.5f, 3.0f, 14.0f);
        wall.add<Gate>();
    }
    // 6 trucks with a body and four wheels each (nearly the last 36 objects)
    for (int t = 0; t < 6; ++t) {
        engine::SceneObject& truck = s.create("Truck" + std::to_string(t));
        truck.tag = t == 0 ? "Player" : "AI";
        auto& d = truck.add<Driver>();
        // Starting points lie 0.3 rad, or 30 m, apart, and speeds run from 0.4 to 0.5 rad/s (40 to
        // 50 m/s), so the trucks spread out and don't reach the walls in step.
        d.angle = 0.3f * static_cast<float>(t);
        d.speed = 0.4f + 0.02f * static_cast<float>(t);
        auto& box = truck.add<engine::BoxCollider>();
        box.movable = true;
        box.size = engine::Vec3(2.2f, 1.0f, 5.2f);
        for (int w = 0; w < 4; ++w) s.create("Wheel" + std::to_string(w), &truck);
    }
}

void BM_FrameLoop(benchmark::State& state) {
    engine::log::setQuiet(true);
    engine::Runtime runtime;
    runtime.setBuildList({{"Track", buildTrack}});
    runtime.loadScene(0);
    // Ten frames run before the clock starts, so the cost of the first frames after a load stays
    // out of the figure.
    for (int i = 0; i < 10; ++i) runtime.frame(1.0f / 60.0f);
    long frames = 0;
    for (auto _ : state) {
        runtime.frame(1.0f / 60.0f);
        ++frames;
    }
    int passes = 0;
    // The sum covers the ten untimed frames too and grows with the number of iterations, so
    // compare it only between runs of equal length.
    for (Gate* g : runtime.findAll<Gate>()) passes += g->passes;
    state.counters["gate_passes"] = passes;
    state.counters["objects"] = 0;
    int objects = 0;
    runtime.activeScene().forEach([&](engine::SceneObject&) {
        ++objects;
        return true;
    });
    state.counters["objects"] = objects;
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
