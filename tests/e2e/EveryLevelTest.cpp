#include <map>

#include "GameFixture.h"
#include "frontend/Menu.h"
#include "race/CarHandler.h"
#include "race/GamePlay.h"
#include "race/RoadPositionSystem.h"
#include "scenes/GameAssets.h"
#include "vehicle/Track.h"

namespace e2e {
namespace {

// Every race scene driven by computers alone (the player's truck on autopilot): all five
// trucks finish in a plausible time, nobody is stuck for good, and every truck's progress
// only moves forward, one wall at a time.
class EveryLevel : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, AllTrucksFinishEveryLapAndProgressNeverGoesBackwards) {
    int index = GetParam();
    options.autoplay = true;
    auto game = start();
    engine::Runtime& rt = game->runtime();
    rt.prefs().setString("Name", "Ada");
    state::Menu::levelcounter = index - 1;
    // the laps the menu sets for the level (1 to 4); the tutorial keeps what the menu left
    state::Menu::LapsCheck = index == 11 ? 0 : frontend::Menu::lapsFor(index - 1);
    int laps = state::Menu::LapsCheck + 1;
    rt.loadScene(index);
    ASSERT_EQ(rt.activeScene().buildIndex(), index);
    bool tutorial = index == 11;
    int trucks = tutorial ? 1 : 5;

    auto* ranking = rt.findFirst<race::RoadPositionSystem>();
    ASSERT_NE(ranking, nullptr);
    int walls = ranking->getNumbersOfCheckPoints();
    ASSERT_GT(walls, 3);

    struct Seen {
        int lap = -1;
        int wall = 0;
        int badSteps = 0;
    };
    std::map<const race::CarHandler*, Seen> seen;
    int finished = 0;
    std::map<std::string, float> finishedAt;
    auto everyoneDone = [&] {
        for (auto* car : rt.findAll<race::CarHandler>()) {
            Seen& s = seen[car];
            int w = car->getLastPtIndex();
            if (w != s.wall) {
                bool forward = w == s.wall + 1 || (s.wall == walls && w == 1);
                bool backedOutOfTheLine = s.wall == walls && w == 0;
                if (!forward && !backedOutOfTheLine) ++s.badSteps;
                s.wall = w;
            }
            if (car->currentLap < s.lap) ++s.badSteps;
            s.lap = car->currentLap;
            if (car->currentLap >= laps && !finishedAt.count(car->object().name)) {
                finishedAt[car->object().name] = static_cast<float>(rt.time().time);
                ++finished;
            }
        }
        return finished >= trucks;
    };
    ASSERT_TRUE(runUntil(*game, 60.0f + 300.0f * static_cast<float>(laps), everyoneDone))
        << finished << " of " << trucks << " trucks finished";
    for (const auto& [car, s] : seen) EXPECT_EQ(s.badSteps, 0) << "a truck's progress jumped or went back";
    // the laps after the five-second countdown and the run-up to the line, at an average
    // speed between a crawl (8 m/s: a truck that lapped without its walls counting, or
    // stood stuck) and faster than any truck goes (45 m/s)
    std::string error;
    auto track = vehicle::TrackData::load(
        std::string(DUSTLINE_ASSETS) + "/tracks/" + scenes::trackFileFor(index), error);
    ASSERT_TRUE(track) << error;
    for (const auto& [name, at] : finishedAt) {
        float distance = track->length() * static_cast<float>(laps);
        EXPECT_LT(at, 5.0f + 10.0f + distance / 8.0f) << name << " took too long";
        EXPECT_GT(at, 5.0f + distance / 45.0f) << name << " was too quick";
    }
    if (!tutorial) {
        EXPECT_TRUE(state::GamePlay::RaceFinished);
    }
}

std::string sceneName(const ::testing::TestParamInfo<int>& p) {
    return p.param == 11 ? std::string("Tutorial") : "Level" + std::to_string(p.param);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 12), sceneName);

}  // namespace
}  // namespace e2e
