// One frame of a race in full swing: five trucks moving round a closed track of forty
// trigger walls, the ranking sorting and relabelling them, and the race screen with its
// race controller, lap board, info panel, nitro and mini-map running.

#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Runtime.h"
#include "race/CarHandler.h"
#include "race/PositionLabelController.h"
#include "race/RoadPositionSystem.h"
#include "race/RoadWall.h"
#include "scenes/RaceHud.h"
#include "state/CrossScene.h"
#include "state/Tags.h"
#include "vehicle/RaceCamera.h"

namespace {

constexpr int walls = 40;
constexpr int truckCount = 5;
constexpr float radius = 130.0f;

engine::Vec3 onTrack(float angle, float lane) {
    float r = radius + lane;
    return {r * std::cos(angle), 1.0f, r * std::sin(angle)};
}

// The track and the trucks are the bench's own; the race screen and its controllers come
// from the game's builder, as in a real race.
void buildRace(engine::Scene& s) {
    auto& wall = s.create("WallTemplate");
    auto& box = wall.add<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = engine::Vec3(24.0f, 6.0f, 1.0f);
    wall.add<race::RoadWall>();
    wall.markTemplate();

    auto& ranking = s.create("Ranking").add<race::RoadPositionSystem>();
    ranking.isLap = true;
    ranking.ValueOfRoadWallAtY = 1.0f;
    ranking.colliderTemplate = &wall;
    auto point = [&](const std::string& name, float angle) {
        auto& o = s.create(name);
        o.local.position = onTrack(angle, 0.0f);
        return &o;
    };
    float step = glm::two_pi<float>() / walls;
    ranking.directionForTheStartCheckPoint = point("Start", 0.5f * step);
    for (int k = 1; k <= walls; ++k)
        ranking.checkPoints.emplace_back(point("CP" + std::to_string(k), step * k));
    ranking.directionForTheFinishCheckPoint = point("Finish", step * (walls + 0.5f));

    for (int i = 0; i < truckCount; ++i) {
        auto& t = s.create(i == 0 ? "Player" : "Truck" + std::to_string(i));
        t.tag = i == 0 ? state::tags::player : state::tags::ai;
        t.local.position = onTrack(0.7f * step, -8.0f + 4.0f * static_cast<float>(i));
        auto& body = t.add<engine::BoxCollider>();
        body.movable = true;
        body.size = engine::Vec3(2.0f, 1.0f, 4.0f);
        t.add<race::CarHandler>();
        auto& badge = s.create("Badge", &t);
        badge.add<engine::SpriteRenderer>();
        badge.add<race::PositionLabelController>();
    }
    auto& camera = s.create("CameraReal").add<vehicle::RaceCamera>();
    scenes::buildRaceHud(s, ranking, camera, {});
}

void RaceFrame(benchmark::State& state) {
    engine::log::setQuiet(true);
    state::resetStatics();
    engine::Runtime runtime;
    runtime.setBuildList({{"Level1", buildRace}});
    runtime.loadScene(0);
    runtime.frame(0.02f);
    std::vector<engine::SceneObject*> trucks = runtime.findAllWithTag(state::tags::player);
    for (auto* t : runtime.findAllWithTag(state::tags::ai)) trucks.push_back(t);

    std::vector<float> angle(trucks.size());
    for (std::size_t i = 0; i < trucks.size(); ++i) angle[i] = 0.7f * glm::two_pi<float>() / walls;
    for (auto _ : state) {
        for (std::size_t i = 0; i < trucks.size(); ++i) {
            // 20 to 28 m/s, so the order keeps changing
            angle[i] += (0.4f + 0.04f * static_cast<float>(i)) / radius;
            trucks[i]->setPosition(onTrack(angle[i], -8.0f + 4.0f * static_cast<float>(i)));
        }
        runtime.frame(0.02f);
    }
    state.counters["laps_of_leader"] =
        static_cast<double>(runtime.findFirst<race::RoadPositionSystem>()->cars.front()->currentLap);
    state.SetLabel("one frame, 5 trucks, 40 walls, the race screen");
    state::resetStatics();
}

}  // namespace

BENCHMARK(RaceFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
