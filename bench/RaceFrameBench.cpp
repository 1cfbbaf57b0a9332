// One frame of a race in full swing: five trucks moving round a closed track of forty
// trigger walls, the ranking sorting and relabelling them, the lap board, race controller
// and info panel running.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Runtime.h"
#include "race/CarHandler.h"
#include "race/GamePlay.h"
#include "race/LapCounter.h"
#include "race/PositionLabelController.h"
#include "race/RoadPositionSystem.h"
#include "race/RoadWall.h"
#include "race/ScoreCounting.h"
#include "race/UIHandler.h"
#include "state/CrossScene.h"

namespace {

constexpr int kWalls = 40;
constexpr int kTrucks = 5;
constexpr float kRadius = 130.0f;
constexpr float kTwoPi = 6.2831853f;

engine::Vec3 onTrack(float angle, float lane) {
    float r = kRadius + lane;
    return {r * std::cos(angle), 1.0f, r * std::sin(angle)};
}

engine::TextLabel& label(engine::Scene& s, const std::string& name) {
    return s.create(name).add<engine::TextLabel>();
}

void buildRace(engine::Scene& s) {
    auto& gp = s.create("GamePlay").add<race::GamePlay>();
    gp.Timer = &label(s, "Timer");
    auto& board = s.create("LapCounter").add<race::LapCounter>();
    board.Laptext = &label(s, "Laptext");
    board.CrossLine = &label(s, "CrossLine");
    for (int i = 0; i < kTrucks; ++i) {
        board.FinishPositionTime.emplace_back(&label(s, "FinishTime" + std::to_string(i)));
        board.FinishPositionText.emplace_back(&label(s, "FinishPlace" + std::to_string(i)));
        auto& name = label(s, "FinishName" + std::to_string(i));
        board.FinishPlayerNameText.emplace_back(&name);
        gp.RaceFinishedNameGet.emplace_back(&name);
    }
    s.create("ScoreCounting").add<race::ScoreCounting>().TotalCoins = &label(s, "TotalCoins");
    auto& info = s.create("UIHandler").add<race::UIHandler>();
    info.currentTime = &label(s, "currentTime");
    info.bestTime = &label(s, "bestTime");
    info.totalTime = &label(s, "totalTime");
    info.numberOfCompletedLaps = &label(s, "numberOfCompletedLaps");
    info.listOfRacingCars = &label(s, "listOfRacingCars");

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
    float step = kTwoPi / kWalls;
    ranking.directionForTheStartCheckPoint = point("Start", 0.5f * step);
    for (int k = 1; k <= kWalls; ++k)
        ranking.checkPoints.emplace_back(point("CP" + std::to_string(k), step * k));
    ranking.directionForTheFinishCheckPoint = point("Finish", step * (kWalls + 0.5f));
    for (int i = 0; i < kTrucks; ++i) {
        ranking.positionLabels.push_back("place" + std::to_string(i + 1));
        ranking.PositionName.emplace_back(&label(s, "PositionName" + std::to_string(i)));
    }
    ranking.PlayerCarPositionOnScreen = &label(s, "PlayerCarPositionOnScreen");

    for (int i = 0; i < kTrucks; ++i) {
        auto& t = s.create(i == 0 ? "Player" : "Truck" + std::to_string(i));
        t.tag = i == 0 ? "Player" : "AI";
        t.local.position = onTrack(0.7f * step, -8.0f + 4.0f * static_cast<float>(i));
        auto& body = t.add<engine::BoxCollider>();
        body.movable = true;
        body.size = engine::Vec3(2.0f, 1.0f, 4.0f);
        t.add<race::CarHandler>();
        auto& badge = s.create("Badge", &t);
        badge.add<engine::SpriteRenderer>();
        badge.add<race::PositionLabelController>();
    }
}

void RaceFrame(benchmark::State& state) {
    engine::log::setQuiet(true);
    state::resetStatics();
    engine::Runtime runtime;
    runtime.setBuildList({{"Level1", buildRace}});
    runtime.loadScene(0);
    runtime.frame(0.02f);
    std::vector<engine::SceneObject*> trucks = runtime.findAllWithTag("Player");
    for (auto* t : runtime.findAllWithTag("AI")) trucks.push_back(t);

    std::vector<float> angle(trucks.size());
    for (std::size_t i = 0; i < trucks.size(); ++i) angle[i] = 0.7f * kTwoPi / kWalls;
    for (auto _ : state) {
        for (std::size_t i = 0; i < trucks.size(); ++i) {
            // 20 to 28 m/s, so the order keeps changing
            angle[i] += (0.4f + 0.04f * static_cast<float>(i)) / kRadius;
            trucks[i]->setPosition(onTrack(angle[i], -8.0f + 4.0f * static_cast<float>(i)));
        }
        runtime.frame(0.02f);
    }
    state.counters["laps_of_leader"] =
        static_cast<double>(runtime.findFirst<race::RoadPositionSystem>()->cars.front()->currentLap);
    state.SetLabel("one frame, 5 trucks, 40 walls");
    state::resetStatics();
}

}  // namespace

BENCHMARK(RaceFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
