#include <map>

#include "GameFixture.h"
#include "race/CarHandler.h"
#include "race/GamePlay.h"
#include "race/RoadPositionSystem.h"

namespace e2e {
namespace {

// Every race scene driven by computers alone (the player's truck on autopilot): all five
// trucks finish in a plausible time, nobody is stuck for good, and every truck's progress
// only moves forward, one wall at a time.
class EveryLevel : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, AllTrucksFinishAndProgressNeverGoesBackwards) {
    int index = GetParam();
    options.autoplay = true;
    auto game = start();
    engine::Runtime& rt = game->runtime();
    rt.prefs().setString("Name", "Ada");
    state::Menu::levelcounter = index - 1;
    state::Menu::LapsCheck = 0;  // one lap keeps the suite quick; the flow test drives more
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
    std::map<std::string, bool> done;
    float finishClock = 0.0f;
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
            if (car->currentLap >= 1 && !done[car->object().name]) {
                done[car->object().name] = true;
                ++finished;
                finishClock = static_cast<float>(rt.time().time);
            }
        }
        return finished >= trucks;
    };
    ASSERT_TRUE(runUntil(*game, 420.0f, everyoneDone)) << finished << " of " << trucks << " trucks finished";
    for (const auto& [car, s] : seen) EXPECT_EQ(s.badSteps, 0) << "a truck's progress jumped or went back";
    // a lap of 600 m to 2 km, after the five-second countdown
    EXPECT_GT(finishClock, 5.0f + 10.0f);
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
