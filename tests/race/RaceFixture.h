#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Collider.h"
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
#include "support/TestRuntime.h"
#include "vehicle/AIDriver.h"
#include "vehicle/RaceCamera.h"
#include "vehicle/VehicleController.h"

namespace race_core_tests {

using engine::Ref;
using engine::SceneObject;
using engine::TextLabel;
using engine::Vec3;

// One physics step per frame.
constexpr float kStep = 0.02f;
// 1/16 s: every sum of it is exact in a float, so window edges are hit exactly.
constexpr float kExact = 0.0625f;

struct TruckSetup {
    std::string name;
    std::string tag;    // "Player" or "AI"
    float lane = 0.0f;  // z across the road
    float x = 10.0f;    // start, before wall 1
    bool badge = true;
};

// What the race scene holds. The road runs along +x: the start direction point at x = 0,
// checkpoint k at x = 20 k, the finish direction point after the last one.
struct RaceSetup {
    int checkpoints = 3;
    bool isLap = true;
    std::vector<TruckSetup> trucks{{"Ann", "Player", 0.0f}, {"Red", "AI", 4.0f}, {"Blue", "AI", -4.0f}};
    int positionLabels = 5;
    int positionNames = 5;
    int boardRows = 5;
    int placeLabels = -1;  // rows of the place-word column; -1: as many as the board
    int countdownImages = 4;
    bool gamePlay = true;
    bool lapCounter = true;
    bool scoreCounting = true;
    bool uiHandler = true;
    bool countingSound = true;
    float speed = 1.0f;
    int rewardCoins = 100;
    // extra objects, built after the rest
    std::function<void(engine::Scene&)> extra;
};

// A race scene built in code, with real walls, trucks that are kinematic boxes, real frames
// and a temporary SQLite store. Build index 0 is an empty menu scene, 1..10 are "Level1".. and
// 11 "tutorial", all built from `setup`.
class RaceTest : public testing_support::RuntimeTest {
protected:
    RaceTest() {
        state::resetStatics();
        std::vector<engine::SceneBuilder> list;
        list.push_back({"menu", [](engine::Scene&) {}});
        for (int i = 1; i <= 10; ++i)
            list.push_back({"Level" + std::to_string(i), [this](engine::Scene& s) { build(s); }});
        list.push_back({"tutorial", [this](engine::Scene& s) { build(s); }});
        runtime.setBuildList(list);
    }
    ~RaceTest() override { state::resetStatics(); }

    // Loads the race scene and runs its first frame (every start hook).
    void startRace(int buildIndex = 1, float dt = kStep) {
        load(buildIndex);
        if (!setup.gamePlay) {
            // what the race controller would do at its start
            holdDrivers();
            auto& r = ranking();
            r.cars.clear();
            for (auto* c : runtime.findAll<race::CarHandler>()) r.cars.emplace_back(c);
        }
        frames(1, dt);
    }

    race::GamePlay& gamePlay() { return *runtime.findFirst<race::GamePlay>(); }
    race::LapCounter& board() { return *runtime.findFirst<race::LapCounter>(); }
    race::RoadPositionSystem& ranking() { return *runtime.findFirst<race::RoadPositionSystem>(); }
    race::ScoreCounting& counter() { return *runtime.findFirst<race::ScoreCounting>(); }
    race::UIHandler& info() { return *runtime.findFirst<race::UIHandler>(); }
    SceneObject& truck(const std::string& name) { return *runtime.findByName(name); }
    race::CarHandler& car(const std::string& name) { return *truck(name).get<race::CarHandler>(); }
    TextLabel& label(const std::string& name) { return *runtime.findByName(name)->get<TextLabel>(); }
    SceneObject& object(const std::string& name) { return *runtime.findByName(name); }

    // The test drives the trucks itself from here on.
    void holdDrivers() {
        for (auto* v : runtime.findAll<vehicle::VehicleController>()) v->setEnabled(false);
    }
    void runCountdown() {
        while (state::GamePlay::countStart < race::GamePlay::countdownSeconds) frames(1, kExact);
        holdDrivers();
    }

    // Moves a truck along the road in half-metre steps, one physics step each.
    void drive(const std::string& name, float toX) { drive(truck(name), toX); }
    void drive(SceneObject& t, float toX) {
        Vec3 p = t.position();
        float sign = toX > p.x ? 1.0f : -1.0f;
        while ((toX - p.x) * sign > 1e-4f) {
            p.x = (toX - p.x) * sign < 0.5f ? toX : p.x + 0.5f * sign;
            t.setPosition(p);
            frames(1);
        }
        frames(1);
    }
    // Puts a truck somewhere without sweeping through what lies between.
    void teleport(const std::string& name, float x) { teleport(truck(name), x); }
    void teleport(SceneObject& t, float x) {
        Vec3 p = t.position();
        p.x = x;
        t.setPosition(p);
        frames(2);
    }
    // From before wall 1 (x 10) through wall 1 only: a passage of the line in a lap race.
    void crossLine(const std::string& name) { crossLine(truck(name)); }
    void crossLine(SceneObject& t) {
        teleport(t, 10.0f);
        drive(t, 25.0f);
    }
    // From just past wall 1 round the rest of the track: every other wall, then back in front
    // of the line, ready to cross it again.
    void restOfLap(const std::string& name) { restOfLap(truck(name)); }
    void restOfLap(SceneObject& t) {
        drive(t, 20.0f * static_cast<float>(setup.checkpoints) + 5.0f);
        teleport(t, 10.0f);
    }

    // The board filled as the line fills it when trucks complete their last lap, the player's
    // truck learning its row, then the player's last lap counted; no truck is driven.
    void finishWith(const std::vector<std::string>& order) {
        for (const auto& name : order) {
            int row = board().FinishedRace(name);
            SceneObject* o = runtime.findByName(name);
            if (o && o->tag == "Player") o->get<race::CarHandler>()->finishRow = row;
        }
        state::FinishLine::lapscounter = state::Menu::LapsCheck + 1;
    }

    RaceSetup setup;

private:
    static TextLabel& addLabel(engine::Scene& s, const std::string& name, const std::string& text = "",
                               SceneObject* parent = nullptr) {
        auto& o = s.create(name, parent);
        auto& l = o.add<TextLabel>();
        l.text = text;
        return l;
    }
    static std::vector<Ref<TextLabel>> labels(engine::Scene& s, const std::string& prefix, int n,
                                              const std::string& text = "") {
        std::vector<Ref<TextLabel>> out;
        for (int i = 0; i < n; ++i) out.emplace_back(&addLabel(s, prefix + std::to_string(i), text));
        return out;
    }
    static std::vector<Ref<SceneObject>> objects(engine::Scene& s, const std::string& prefix, int n) {
        std::vector<Ref<SceneObject>> out;
        for (int i = 0; i < n; ++i) out.emplace_back(&s.create(prefix + std::to_string(i)));
        return out;
    }

    void build(engine::Scene& s) {
        auto& camera = s.create("RaceCamera");
        camera.add<vehicle::RaceCamera>();

        std::vector<Ref<TextLabel>> names = labels(s, "FinishName", setup.boardRows, "-");
        if (setup.gamePlay) {
            auto& o = s.create("GamePlay");
            o.add<engine::SoundSource>();
            auto& g = o.add<race::GamePlay>();
            g.Timer = &addLabel(s, "Timer", "99:99");
            g.RaceFinishedOff = objects(s, "Control", 2);
            g.RaceFinishedOn = objects(s, "Results", 2);
            g.RaceStart = objects(s, "Count", setup.countdownImages);
            g.pauseScreen = &s.create("pauseScreen");
            g.RaceFinishedNameGet = names;
            g.buttonsound = "click";
            g.rewardCoins = setup.rewardCoins;
            if (setup.countingSound) g.coinscountingsound = &s.create("coinscountingsound");
            g.CameraReal = &s.create("CameraReal");
            g.CameraEnd = &s.create("CameraEnd");
        }
        if (setup.lapCounter) {
            auto& o = s.create("LapCounter");
            o.add<engine::SoundSource>();
            auto& b = o.add<race::LapCounter>();
            b.Laptext = &addLabel(s, "Laptext", "Laps");
            b.FinishPositionTime = labels(s, "FinishTime", setup.boardRows, "-");
            b.FinishPositionText =
                labels(s, "FinishPlace", setup.placeLabels < 0 ? setup.boardRows : setup.placeLabels, "-");
            b.FinishPlayerNameText = names;
            b.CrossLine = &addLabel(s, "CrossLine");
            b.LastLapSound = "lastlap";
            b.Thuglife = "thuglife";
        }
        if (setup.scoreCounting) {
            auto& sc = s.create("ScoreCounting").add<race::ScoreCounting>();
            sc.speed = setup.speed;
            sc.TotalCoins = &addLabel(s, "TotalCoins", "");
        }
        if (setup.uiHandler) {
            auto& ui = s.create("UIHandler").add<race::UIHandler>();
            ui.currentTime = &addLabel(s, "currentTime");
            ui.bestTime = &addLabel(s, "bestTime");
            ui.totalTime = &addLabel(s, "totalTime");
            ui.numberOfCompletedLaps = &addLabel(s, "numberOfCompletedLaps");
            ui.listOfRacingCars = &addLabel(s, "listOfRacingCars");
        }

        auto& wallTemplate = s.create("WallTemplate");
        auto& box = wallTemplate.add<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = Vec3(20.0f, 6.0f, 1.0f);  // across the road, up, along the road
        wallTemplate.add<race::RoadWall>();
        wallTemplate.markTemplate();

        auto& ranking = s.create("Ranking").add<race::RoadPositionSystem>();
        ranking.ValueOfRoadWallAtY = 1.0f;
        ranking.isLap = setup.isLap;
        ranking.colliderTemplate = &wallTemplate;
        auto& start = s.create("StartPoint");
        start.local.position = Vec3(0.0f, 0.0f, 0.0f);
        ranking.directionForTheStartCheckPoint = &start;
        for (int k = 1; k <= setup.checkpoints; ++k) {
            auto& cp = s.create("CheckPoint" + std::to_string(k));
            cp.local.position = Vec3(20.0f * static_cast<float>(k), 3.0f, 0.0f);
            ranking.checkPoints.emplace_back(&cp);
        }
        auto& finish = s.create("FinishPoint");
        finish.local.position = Vec3(20.0f * static_cast<float>(setup.checkpoints + 1), 0.0f, 0.0f);
        ranking.directionForTheFinishCheckPoint = &finish;
        for (int i = 0; i < setup.positionLabels; ++i)
            ranking.positionLabels.push_back("place" + std::to_string(i + 1));
        ranking.PositionName = labels(s, "PositionName", setup.positionNames);
        ranking.PlayerCarPositionOnScreen = &addLabel(s, "PlayerCarPositionOnScreen", "none");

        for (const TruckSetup& t : setup.trucks) {
            auto& o = s.create(t.name);
            o.tag = t.tag;
            o.local.position = Vec3(t.x, 1.0f, t.lane);
            auto& body = o.add<engine::BoxCollider>();
            body.movable = true;
            body.size = Vec3(2.0f, 1.0f, 2.0f);
            o.add<vehicle::VehicleController>();
            if (t.tag == "AI") o.add<vehicle::AIDriver>();
            o.add<race::CarHandler>();
            if (t.badge) {
                auto& badge = s.create("Badge", &o);
                badge.add<engine::SpriteRenderer>();
                badge.add<race::PositionLabelController>();
            }
        }
        if (setup.extra) setup.extra(s);
    }
};

}  // namespace race_core_tests
