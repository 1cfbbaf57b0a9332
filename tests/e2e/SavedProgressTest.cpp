#include <sqlite3.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "GameFixture.h"

namespace e2e {
namespace {

// The store file read by SQLite itself, as it stands on the disk; one connection for the
// test, so that it can tell whether anyone committed since it last looked.
class Disk {
public:
    explicit Disk(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Disk() { sqlite3_close(db_); }
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;

    int value(const std::string& key) {
        return number(("SELECT value FROM prefs WHERE key = '" + key + "'").c_str());
    }
    // Changes with every commit another connection makes.
    int commits() { return number("PRAGMA data_version"); }

private:
    int number(const char* sql) {
        sqlite3_stmt* st = nullptr;
        int out = 0;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return out;
    }
    sqlite3* db_ = nullptr;
};

// A game killed at any moment keeps what was booked, claimed or paid in an earlier frame.
class SavedProgress : public GameTest {
protected:
    // Frames until `key` changes in the game; the disk must hold the new value as soon as
    // that frame is over.
    void expectOnDiskByTheEndOfTheFrame(app::App& game, const std::string& key, float seconds) {
        engine::PreferenceStore& prefs = game.runtime().prefs();
        const int before = prefs.getInt(key);
        ASSERT_TRUE(runUntil(game, seconds, [&] { return prefs.getInt(key) != before; }))
            << key << " never changed";
        Disk disk(dir / "prefs.sqlite");
        EXPECT_EQ(disk.value(key), prefs.getInt(key)) << key;
    }
};

TEST_F(SavedProgress, ARaceResultIsOnTheDiskAtTheEndOfTheFrameThatBookedIt) {
    // opponents slow enough for the computer-driven player to win the first level
    const std::filesystem::path assets = dir / "assets", track = assets / "tracks" / "level1.json";
    std::filesystem::copy(options.assetsDir, assets, std::filesystem::copy_options::recursive);
    nlohmann::json level = nlohmann::json::parse(std::ifstream(track));
    for (auto& opponent : level["opponents"]) opponent["skill"] = 0.3;
    std::ofstream(track) << level.dump(1);
    options.assetsDir = assets;
    state::Race::seed = 1;  // one race that replays the same every run

    auto game = start();
    engine::Runtime& rt = game->runtime();
    ASSERT_EQ(script(*game, "frames 2\ntype Ada\nclick GetInput\nframes 1\n"), "");
    rt.prefs().setInt("T", 1);  // the tutorial is done
    ASSERT_EQ(script(*game, "click PlayButton\nclick nextbtn\nclick nextlevel\nwait 3.1\nautodrive on\n"),
              "");
    ASSERT_EQ(rt.activeScene().name(), "Level1");

    expectOnDiskByTheEndOfTheFrame(*game, "Level1", 400.0f);
    Disk disk(dir / "prefs.sqlite");
    EXPECT_EQ(disk.value("Coins"), 1000 + 550) << "the reward with it (Level 1's)";

    // the results screen writes its level key every frame: that is no change to save
    const int commits = disk.commits();
    ASSERT_EQ(script(*game, "frames 120\n"), "");
    EXPECT_EQ(disk.commits(), commits);
}

TEST_F(SavedProgress, AVideoRewardIsOnTheDiskAtTheEndOfTheFrameThatPaidIt) {
    auto game = start();
    ASSERT_EQ(script(*game, "frames 2\ntype Ada\nclick GetInput\nframes 1\nclick rewardVideo\n"), "");
    expectOnDiskByTheEndOfTheFrame(*game, "Coins", 20.0f);
    EXPECT_EQ(game->runtime().prefs().getInt("Coins"), 1100);

    // a menu left alone writes nothing
    Disk disk(dir / "prefs.sqlite");
    const int commits = disk.commits();
    ASSERT_EQ(script(*game, "frames 300\n"), "");
    EXPECT_EQ(disk.commits(), commits);
}

}  // namespace
}  // namespace e2e
