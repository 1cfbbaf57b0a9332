#include <algorithm>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "GameFixture.h"
#include "engine/Render.h"
#include "race/CarHandler.h"
#include "race/NosBoost.h"
#include "scenes/GameAssets.h"
#include "state/Keys.h"
#include "state/Tags.h"
#include "support/Child.h"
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
    std::string difficulty;     // "" for none set
    bool seedByScript = false;  // the seed as a tester gives it: a script's `seed N`
};

struct Result {
    std::vector<std::pair<float, std::string>> order;  // finishers: seconds from the scene's start
    std::string error;                                 // "" when the game ran and shut down cleanly

    float player() const {  // -1: did not finish
        for (const auto& [at, name] : order)
            if (name == "Ada") return at;
        return -1.0f;
    }
    int place() const {  // 1-based; 0 when not finished
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i].second == "Ada") return static_cast<int>(i) + 1;
        return 0;
    }
    float bestRival() const {
        for (const auto& [at, name] : order)
            if (name != "Ada") return at;
        return 1e9f;
    }
    std::string winner() const { return order.empty() ? "" : order.front().second; }
};

std::string describe(const Race& r, const Result& out) {
    std::ostringstream s;
    s << "Level " << r.level << " seed " << r.seed << (r.difficulty.empty() ? "" : " " + r.difficulty) << ":";
    for (const auto& [at, name] : out.order) s << " " << name << " " << at;
    if (!out.error.empty()) s << " (" << out.error << ")";
    return s.str();
}

// What a race-outcome test measured, on one line in its output, for whoever tunes the
// trucks or the drivers against it.
void figure(const std::string& text) { std::cout << "[ figures  ] " << text << std::endl; }

float median(std::vector<float> v) {
    if (v.empty()) return 0.0f;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

// Whole races headless: the player's truck on the autopilot (a clean driver at full skill)
// or with only the gas held, against the level's computer drivers. A race's outcome
// swings with small changes to the trucks, so the claims are made over many seeds, each
// race in its own process (the game keeps its cross-scene values in class-level fields),
// several at a time.
class RaceTest : public GameTest {
protected:
    std::vector<Result> run(const std::vector<Race>& races) {
        std::vector<std::function<std::string()>> bodies;
        for (const Race& r : races)
            bodies.emplace_back([this, r] {
                testing_support::TempDir own;  // one store per game: each holds its folder's lock
                options.dataDir = own.path();
                Result out = runHere(r);
                std::ostringstream s;
                s.precision(std::numeric_limits<float>::max_digits10);  // times survive the trip exactly
                for (std::size_t i = 0; i < out.order.size(); ++i)
                    s << "row" << i << "=" << out.order[i].first << " " << out.order[i].second << "\n";
                if (!out.error.empty()) s << "error=" << out.error << "\n";
                return s.str();
            });
        auto reports = testing_support::inChildren(bodies, std::min(4, testing_support::usableCores()));
        std::vector<Result> out(races.size());
        for (std::size_t i = 0; i < races.size(); ++i) {
            auto& report = reports[i];
            out[i].error = report.count("error") ? report["error"] : "";
            for (std::size_t row = 0; report.count("row" + std::to_string(row)); ++row) {
                std::istringstream line(report["row" + std::to_string(row)]);
                float at = 0.0f;
                std::string name;
                line >> at;
                std::getline(line >> std::ws, name);
                out[i].order.emplace_back(at, name);
            }
            EXPECT_EQ(out[i].error, "") << describe(races[i], out[i]);
        }
        return out;
    }

    // A fresh game with the race's scene loading; nothing and `error` when it cannot start.
    std::unique_ptr<app::App> startRace(const Race& r, std::string& error) {
        state::resetStatics();  // each race starts as a fresh run of the game would
        options.autoplay = r.driver == Driver::autopilot;
        auto game = std::make_unique<app::App>(options);
        if (!game->startError().empty()) {
            error = game->startError();
            return nullptr;
        }
        engine::Runtime& rt = game->runtime();
        rt.prefs().setString(state::keys::Name, "Ada");
        if (r.difficulty.empty())
            rt.prefs().deleteKey(state::keys::Difficulty);
        else
            rt.prefs().setString(state::keys::Difficulty, r.difficulty);
        if (!r.seedByScript)
            state::Race::seed = r.seed;
        else if (error = script(*game, "seed " + std::to_string(r.seed) + "\n"); !error.empty())
            return nullptr;
        state::Menu::vehicleCounter = r.truck;
        enterLevel(rt, r.level);
        return game;
    }

    Result runHere(const Race& r) {
        Result out;
        auto game = startRace(r, out.error);
        if (!game) return out;
        engine::Runtime& rt = game->runtime();
        const int laps = state::Menu::LapsCheck + 1;

        std::set<std::string> finished;
        auto done = [&] {
            if (r.driver == Driver::gasOnly)
                if (auto* player = rt.findWithTag(state::tags::player))
                    if (auto* drive = player->get<vehicle::VehicleController>())
                        if (drive->gasPedal) drive->gasPedal->pressing = true;
            for (auto* car : rt.findAll<race::CarHandler>()) {
                const std::string& name = car->object().name;
                if (car->currentLap >= laps && finished.insert(name).second)
                    out.order.emplace_back(static_cast<float>(rt.time().time), name);
            }
            return finished.size() >= 5;
        };
        runUntil(*game, 60.0f + 300.0f * static_cast<float>(laps),
                 done);  // a truck that never finishes is a result
        if (!game->shutdown()) out.error = "the game did not shut down cleanly";
        return out;
    }
};

std::vector<Race> seeds(Race r, int first, int count) {
    std::vector<Race> out;
    for (int s = first; s < first + count; ++s) {
        r.seed = s;
        out.push_back(r);
    }
    return out;
}

// The truck a player who wins as they go has bought by each level: the starting one on
// the first levels, the dearer ones later.
int truckFor(int level) { return std::min(6, (level - 1) * 2 / 3); }

class EveryLevelRace : public RaceTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevelRace, HoldingOnlyTheGasNeverMakesTheTopThreeTheRivalsKeepPaceAndAWinPaysAlikePerMinute) {
    const int level = GetParam();
    auto races = seeds({level, Driver::autopilot, 1, truckFor(level), ""}, 1, 6);
    auto gasOnly = seeds({level, Driver::gasOnly, 1, truckFor(level), ""}, 1, 4);
    races.insert(races.end(), gasOnly.begin(), gasOnly.end());
    auto results = run(races);

    // the best computer truck keeps pace with a clean driver: within 8 % in the middle race
    std::vector<float> ratio, winning;
    std::string gasPlaces;
    for (std::size_t i = 0; i < races.size(); ++i) {
        const Result& r = results[i];
        if (races[i].driver == Driver::gasOnly) {
            gasPlaces += r.place() ? " " + std::to_string(r.place()) : " -";
            EXPECT_TRUE(r.place() == 0 || r.place() > 3)
                << "gas only came " << r.place() << ": " << describe(races[i], r);
            continue;
        }
        ASSERT_GT(r.player(), 0.0f) << "the autopilot finished: " << describe(races[i], r);
        ASSERT_LT(r.bestRival(), 1e8f) << "a computer truck finished: " << describe(races[i], r);
        ratio.push_back(r.bestRival() / r.player());
        winning.push_back(std::min(r.player(), r.bestRival()));
    }
    std::string ratios;
    for (float x : ratio) ratios += " " + std::to_string(x).substr(0, 5);
    figure("Level " + std::to_string(level) + ": best computer truck over the autopilot, by seed:" + ratios +
           "; holding only the gas came" + gasPlaces);
    EXPECT_NEAR(median(ratio), 1.0f, 0.08f) << "best computer truck over the autopilot's time";

    // A winning race pays about the same per minute on a short level and a long one: the
    // minutes from the scene's load to the winner's finish, and some in the menus.
    std::string error;
    auto track = vehicle::TrackData::load(
        std::string(DUSTLINE_ASSETS) + "/tracks/" + scenes::trackFileFor(level), error);
    ASSERT_TRUE(track) << error;
    float minutes = (median(winning) + 8.0f) / 60.0f;
    float perMinute = static_cast<float>(track->reward) / minutes;
    EXPECT_GT(perMinute, 540.0f);
    EXPECT_LT(perMinute, 800.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelRace, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Level" + std::to_string(p.param);
                         });

TEST_F(RaceTest, SeededRacesOfLevelFiveHaveAtLeastThreeTrucksThatWinOften) {
    // Over thirty races, three trucks or more win a tenth of them each: enough that ten
    // races of a player's seldom have the same one or two winners.
    auto results = run(seeds({5, Driver::autopilot, 1, truckFor(5), ""}, 1, 30));
    std::map<std::string, int> wins;
    for (const Result& r : results) ++wins[r.winner()];
    int often = 0;
    std::string table;
    for (const auto& [name, count] : wins) {
        if (count >= 3) ++often;
        table += " " + name + " " + std::to_string(count);
    }
    figure("Level 5, wins in 30 races:" + table);
    EXPECT_GE(often, 3) << "wins:" << table;
}

// A level long enough for a clean driver to work through the field from the back of the
// grid, over seeds that each replay exactly: on normal it wins most races, while the hard
// drivers beat it often.
TEST_F(RaceTest, TheSkilledLineBeatsTheFieldOnNormal) {
    auto races = seeds({8, Driver::autopilot, 1, truckFor(8), "normal"}, 1, 24);
    auto results = run(races);
    int won = 0;
    std::string lost;
    for (std::size_t i = 0; i < races.size(); ++i) {
        if (results[i].place() == 1)
            ++won;
        else
            lost += "\n" + describe(races[i], results[i]);
    }
    figure("Level 8 on normal: the autopilot won " + std::to_string(won) + " of 24");
    EXPECT_GE(won, 15) << "of 24, lost:" << lost;
}

TEST_F(RaceTest, TheSkilledLineDoesNotAlwaysBeatTheFieldOnHard) {
    auto races = seeds({8, Driver::autopilot, 1, truckFor(8), "hard"}, 1, 8);
    auto results = run(races);
    int lost = 0;
    for (std::size_t i = 0; i < races.size(); ++i) {
        ASSERT_GT(results[i].place(), 0) << describe(races[i], results[i]);
        if (results[i].place() != 1) ++lost;
    }
    figure("Level 8 on hard: the autopilot lost " + std::to_string(lost) + " of 8");
    EXPECT_GE(lost, 3) << "of 8";
}

// on the last level, where no catch-up ties the rivals to the player's pace
TEST_F(RaceTest, TheDifficultySettingMakesTheRivalsSlowerOrFaster) {
    std::vector<Race> races;
    for (const char* setting : {"easy", "", "hard"}) {  // unset is normal
        auto some = seeds({10, Driver::autopilot, 1, 6, setting}, 1, 4);
        races.insert(races.end(), some.begin(), some.end());
    }
    auto results = run(races);
    std::vector<float> best[3];
    for (std::size_t i = 0; i < races.size(); ++i) {
        ASSERT_LT(results[i].bestRival(), 1e8f) << describe(races[i], results[i]);
        best[i / 4].push_back(results[i].bestRival());
    }
    float easy = median(best[0]), normal = median(best[1]), hard = median(best[2]);
    figure("Level 10, the best computer truck's median time: easy " + std::to_string(easy) + " s, normal " +
           std::to_string(normal) + " s, hard " + std::to_string(hard) + " s");
    EXPECT_GT(easy, normal + 1.0f);
    EXPECT_LT(hard, normal - 1.0f);
}

// The autopilot fires the nitro from its own meter on the straights and fills it at the
// pickups; the bar on the screen follows that meter frame by frame.
TEST_F(RaceTest, InAutoplayTheNitroBarShowsTheAutopilotsMeter) {
    std::string error;
    auto game = startRace({4, Driver::autopilot, 3, truckFor(4), ""}, error);
    ASSERT_TRUE(game) << error;
    engine::Runtime& rt = game->runtime();
    // the autopilot takes the wheel once the countdown has let the trucks go
    race::NosBoost* nos = nullptr;
    vehicle::VehicleController* truck = nullptr;
    runUntil(*game, 8.0f, [&] {
        nos = rt.findFirst<race::NosBoost>();
        auto* player = rt.findWithTag(state::tags::player);
        truck = player ? player->get<vehicle::VehicleController>() : nullptr;
        return nos && truck && truck->autopilot;
    });
    ASSERT_TRUE(nos && nos->NosFill && truck && truck->autopilot);
    float lowest = 1.0f;
    int boosting = 0;
    while (rt.time().time < 90.0 && nos->isActiveAndEnabled()) {
        game->runHeadless(1);
        ASSERT_FLOAT_EQ(nos->NosFill->fillAmount, truck->autopilotFollower().nitro())
            << "at " << rt.time().time << " s";
        lowest = std::min(lowest, nos->NosFill->fillAmount);
        if (truck->boost && nos->MotionEffect->enabled()) ++boosting;
    }
    EXPECT_LT(lowest, 0.9f) << "the autopilot fired the nitro";
    EXPECT_GT(boosting, 10) << "frames that showed the boost";

    // the player takes the wheel back, fires some nitro, and hands over again: the
    // autopilot goes on with what the player left
    ASSERT_EQ(script(*game, "autodrive off\nframes 1\n"), "");
    nos->NosPress();
    game->runHeadless(20);
    nos->NosUp();
    const float left = state::NosBoost::NosValue;
    ASSERT_EQ(script(*game, "autodrive on\nframes 2\n"), "");
    EXPECT_NEAR(truck->autopilotFollower().nitro(), left, 0.04f);
    EXPECT_FLOAT_EQ(nos->NosFill->fillAmount, truck->autopilotFollower().nitro());
    EXPECT_TRUE(game->shutdown());
}

TEST_F(RaceTest, TheSameSeedReplaysTheSameRace) {
    auto results = run({{3, Driver::autopilot, 42, 0, ""},
                        {3, Driver::autopilot, 42, 0, "", true},
                        {3, Driver::autopilot, 43, 0, "", true}});
    EXPECT_EQ(results[0].order, results[1].order) << "a script's seed drives the same race";
    EXPECT_NE(results[2].order, results[0].order) << "another seed, another race";
    // and in the same process, one race after another
    EXPECT_EQ(runHere({3, Driver::autopilot, 42, 0, ""}).order, results[0].order);
}

}  // namespace
}  // namespace e2e
