#include <algorithm>
#include <map>
#include <set>

#include "GameFixture.h"
#include "frontend/Menu.h"
#include "race/CarHandler.h"
#include "scenes/GameAssets.h"
#include "state/Keys.h"
#include "state/Tags.h"
#include "vehicle/TouchPedal.h"
#include "vehicle/Track.h"
#include "vehicle/VehicleController.h"

namespace e2e {
namespace {

enum class Driver { autopilot, gasOnly };

struct Race {
    int level = 1;
    Driver driver = Driver::autopilot;
    int seed = 1;
    int truck = 0;
    std::string difficulty;  // "" for none set
};

struct Result {
    std::map<std::string, float> finished;  // seconds from the scene's start
    float player = -1.0f;                   // -1: did not finish
    int place = 0;                          // 1-based; 0 when not finished
    float bestRival = 1e9f;
    std::string winner;
};

// Whole races headless: the player's truck on the autopilot (a clean driver at full skill)
// or with only the gas held, against the level's computer drivers.
class RaceTest : public GameTest {
protected:
    Result run(const Race& r) {
        state::resetStatics();  // each race starts as a fresh run of the game would
        options.autoplay = r.driver == Driver::autopilot;
        auto game = start();
        engine::Runtime& rt = game->runtime();
        rt.prefs().setString(state::keys::Name, "Ada");
        if (r.difficulty.empty())
            rt.prefs().deleteKey(state::keys::Difficulty);
        else
            rt.prefs().setString(state::keys::Difficulty, r.difficulty);
        state::Race::seed = r.seed;
        state::Menu::vehicleCounter = r.truck;
        state::Menu::levelcounter = r.level - 1;
        state::Menu::LapsCheck = frontend::Menu::lapsFor(r.level - 1);
        const int laps = state::Menu::LapsCheck + 1;
        rt.loadScene(r.level);

        Result out;
        std::vector<std::pair<float, std::string>> order;
        auto done = [&] {
            if (r.driver == Driver::gasOnly)
                if (auto* player = rt.findWithTag(state::tags::player))
                    if (auto* drive = player->get<vehicle::VehicleController>())
                        if (drive->gasPedal) drive->gasPedal->pressing = true;
            for (auto* car : rt.findAll<race::CarHandler>()) {
                const std::string& name = car->object().name;
                if (car->currentLap >= laps && !out.finished.count(name)) {
                    float at = static_cast<float>(rt.time().time);
                    out.finished[name] = at;
                    order.emplace_back(at, name);
                    if (name == "Ada") {
                        out.player = at;
                        out.place = static_cast<int>(order.size());
                    } else if (at < out.bestRival) {
                        out.bestRival = at;
                    }
                    if (order.size() == 1) out.winner = name;
                }
            }
            return out.finished.size() >= 5;
        };
        runUntil(*game, 60.0f + 300.0f * static_cast<float>(laps), done);
        EXPECT_TRUE(game->shutdown());
        return out;
    }
};

// The truck a player who wins as they go has bought by each level: the starting one on
// the first levels, the dearer ones later.
int truckFor(int level) { return std::min(6, (level - 1) * 2 / 3); }

class EveryLevelRace : public RaceTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevelRace, HoldingOnlyTheGasNeverMakesTheTopThreeTheRivalsKeepPaceAndAWinPaysAlikePerMinute) {
    const int level = GetParam();
    Result clean = run({level, Driver::autopilot, 7, truckFor(level), ""});
    ASSERT_GT(clean.player, 0.0f) << "the autopilot finished";
    ASSERT_LT(clean.bestRival, 1e8f) << "a computer truck finished";
    EXPECT_NEAR(clean.bestRival / clean.player, 1.0f, 0.08f)
        << "best computer truck " << clean.bestRival << " s, autopilot " << clean.player << " s";

    // A winning race pays about the same per minute on a short level and a long one: the
    // minutes from the scene's load to the winner's finish, and some in the menus.
    std::string error;
    auto track = vehicle::TrackData::load(
        std::string(DUSTLINE_ASSETS) + "/tracks/" + scenes::trackFileFor(level), error);
    ASSERT_TRUE(track) << error;
    float minutes = (std::min(clean.player, clean.bestRival) + 8.0f) / 60.0f;
    float perMinute = static_cast<float>(track->reward) / minutes;
    EXPECT_GT(perMinute, 540.0f);
    EXPECT_LT(perMinute, 800.0f);

    Result gas = run({level, Driver::gasOnly, 7, truckFor(level), ""});
    EXPECT_TRUE(gas.place == 0 || gas.place > 3)
        << "gas only came " << gas.place << " in " << gas.player << " s";
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelRace, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Level" + std::to_string(p.param);
                         });

TEST_F(RaceTest, TenSeededRacesOfLevelFiveHaveAtLeastThreeDifferentWinners) {
    std::set<std::string> winners;
    for (int seed = 1; seed <= 10; ++seed)
        winners.insert(run({5, Driver::autopilot, seed, truckFor(5), ""}).winner);
    EXPECT_GE(winners.size(), 3u);
}

// A level long enough for a clean driver to work through the field from the back of the
// grid, over seeds that each replay exactly: on normal it wins them all, while the hard
// drivers beat it at least once.
TEST_F(RaceTest, TheSkilledLineBeatsTheFieldOnNormalButNotAlwaysOnHard) {
    struct Seeded {
        int level;
        int seed;
    };
    const Seeded races[] = {{8, 1}, {8, 2}, {8, 3}, {8, 4}};
    int lostOnHard = 0;
    for (const Seeded& r : races) {
        Result normal = run({r.level, Driver::autopilot, r.seed, truckFor(r.level), "normal"});
        EXPECT_EQ(normal.place, 1) << "Level " << r.level << " seed " << r.seed << ": " << normal.winner
                                   << " won in " << normal.bestRival << " s, the autopilot took "
                                   << normal.player << " s";
        Result hard = run({r.level, Driver::autopilot, r.seed, truckFor(r.level), "hard"});
        ASSERT_GT(hard.place, 0) << "Level " << r.level << " seed " << r.seed << " on hard";
        if (hard.place != 1) ++lostOnHard;
    }
    EXPECT_GE(lostOnHard, 1);
}

// on the last level, where no catch-up ties the rivals to the player's pace
TEST_F(RaceTest, TheDifficultySettingMakesTheRivalsSlowerOrFaster) {
    float easy = run({10, Driver::autopilot, 5, 6, "easy"}).bestRival;
    float normal = run({10, Driver::autopilot, 5, 6, ""}).bestRival;  // unset is normal
    float hard = run({10, Driver::autopilot, 5, 6, "hard"}).bestRival;
    ASSERT_LT(hard, 1e8f);
    EXPECT_GT(easy, normal + 1.0f);
    EXPECT_LT(hard, normal - 1.0f);
}

TEST_F(RaceTest, TheSameSeedReplaysTheSameRace) {
    Result a = run({3, Driver::autopilot, 42, 0, ""});
    Result b = run({3, Driver::autopilot, 42, 0, ""});
    EXPECT_EQ(a.finished, b.finished);
}

}  // namespace
}  // namespace e2e
