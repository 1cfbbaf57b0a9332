#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "support/TestRuntime.h"

namespace fs = std::filesystem;

namespace {

class PreferenceStore : public ::testing::Test {
protected:
    PreferenceStore() { engine::log::setQuiet(true); }
    fs::path file() const { return dir / "prefs.sqlite"; }

    // Files in the folder whose names start with `prefix`.
    std::vector<fs::path> filesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        return out;
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logs.lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    testing_support::TempDir dir;
    engine::LogCapture logs;
};

// Reads the file with SQLite itself, as another tool would.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const fs::path& f) { sqlite3_open_v2(f.c_str(), &db, SQLITE_OPEN_READONLY, nullptr); }
    ~RawDb() { sqlite3_close(db); }
    std::vector<std::vector<std::string>> rows(const char* sql) const {
        std::vector<std::vector<std::string>> out;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                row.emplace_back(t ? reinterpret_cast<const char*>(t) : "<null>");
            }
            out.push_back(row);
        }
        sqlite3_finalize(st);
        return out;
    }
};

using Rows = std::vector<std::vector<std::string>>;

TEST_F(PreferenceStore, AbsentKeysReadAsZeroOrEmptyAndWritesShowBeforeSaving) {
    engine::PreferenceStore store(file());
    EXPECT_EQ(store.getInt("Coins"), 0);
    EXPECT_EQ(store.getString("Name"), "");
    EXPECT_FALSE(store.has("Coins"));
    store.setInt("Coins", 1000);
    store.setString("Name", "Ada");
    EXPECT_EQ(store.getInt("Coins"), 1000);
    EXPECT_EQ(store.getString("Name"), "Ada");
    EXPECT_EQ(store.getString("Coins"), "") << "an int is not a string";
    EXPECT_EQ(store.getInt("Name"), 0) << "a string is not an int";
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_TRUE(store.save());
    EXPECT_FALSE(store.hasUnsavedChanges());
}

TEST_F(PreferenceStore, SavedValuesComeBackWithTheirTypesAfterAReopen) {
    const std::map<std::string, int> ints = {{"Coins", 1000},  {"Zero", 0},      {"Minus", -1},
                                             {"Max", INT_MAX}, {"Min", INT_MIN}, {"Level10", 1}};
    const std::map<std::string, std::string> strings = {
        {"Name", "007"},
        {"Empty", ""},
        {"Accent", "Zoë 🚚"},
        {"Quotes", "a'b\"c'); DROP TABLE prefs;--"},
        {"Long", std::string(20000, 'x')},
        {"LastRewardTime", "2024-03-01T10:00:00.0000000+01:00"},
    };
    {
        engine::PreferenceStore store(file());
        for (const auto& [k, v] : ints) store.setInt(k, v);
        for (const auto& [k, v] : strings) store.setString(k, v);
        ASSERT_TRUE(store.save());
    }
    engine::PreferenceStore again(file());
    for (const auto& [k, v] : ints) {
        EXPECT_EQ(again.getInt(k), v) << k;
        EXPECT_TRUE(std::holds_alternative<int>(again.all().at(k))) << k;
    }
    for (const auto& [k, v] : strings) {
        EXPECT_EQ(again.getString(k), v) << k;
        EXPECT_TRUE(std::holds_alternative<std::string>(again.all().at(k))) << k;
    }
    EXPECT_EQ(again.all().size(), ints.size() + strings.size());

    RawDb raw(file());
    EXPECT_EQ((Rows{{"prefs"}}), raw.rows("SELECT name FROM sqlite_master WHERE type = 'table'"));
    EXPECT_EQ((Rows{{"key", "TEXT", "1"}, {"value", "", "0"}}),
              raw.rows("SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid"));
    EXPECT_EQ((Rows{{"integer"}}), raw.rows("SELECT typeof(value) FROM prefs WHERE key = 'Max'"));
    EXPECT_EQ((Rows{{"text", "007"}}), raw.rows("SELECT typeof(value), value FROM prefs WHERE key = 'Name'"));
    EXPECT_EQ((Rows{{"integer", "-2147483648"}}),
              raw.rows("SELECT typeof(value), value FROM prefs WHERE key = 'Min'"));
}

TEST_F(PreferenceStore, DeletedAndRetypedKeysAreSavedToo) {
    {
        engine::PreferenceStore store(file());
        store.setInt("LastReward", 3);
        store.setString("LastRewardTime", "then");
        store.setInt("Flip", 1);
        store.setInt("Back", 1);
        ASSERT_TRUE(store.save());
        store.deleteKey("LastReward");
        store.deleteKey("LastRewardTime");
        store.deleteKey("Never");
        store.setString("Flip", "now a string");
        store.deleteKey("Back");
        store.setInt("Back", 2);
        EXPECT_EQ(store.getInt("LastReward"), 0);
        EXPECT_FALSE(store.has("LastRewardTime"));
        ASSERT_TRUE(store.save());
    }
    engine::PreferenceStore again(file());
    EXPECT_FALSE(again.has("LastReward"));
    EXPECT_FALSE(again.has("LastRewardTime"));
    EXPECT_FALSE(again.has("Never"));
    EXPECT_EQ(again.getString("Flip"), "now a string");
    EXPECT_EQ(again.getInt("Back"), 2);
}

TEST_F(PreferenceStore, AStoreWithoutAFileKeepsValuesInMemory) {
    engine::PreferenceStore store;
    store.setInt("Coins", 5);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(store.getInt("Coins"), 5);
}

// A save interrupted by the process being killed leaves the last committed save, never a
// mix of two saves and never an unreadable file.
TEST_F(PreferenceStore, AProcessKilledWhileSavingLeavesOneCommittedState) {
    int lastCommitted = 0;
    for (int round = 0; round < 8; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            engine::PreferenceStore store(file());
            int start = store.getInt("A");
            if (store.getInt("B") != start) _exit(3);
            for (int i = start + 1; i < start + 100000; ++i) {
                store.setInt("A", i);
                store.setString("Filler", std::string(static_cast<std::size_t>(i % 4000), 'f'));
                store.setInt("B", i);
                if (!store.save()) _exit(2);
                if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
            }
            _exit(0);
        }
        close(fds[1]);
        int reports = 0, value = 0;
        while (reports < 10 + 3 * round &&
               read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            lastCommitted = value;
            ++reports;
        }
        usleep(static_cast<useconds_t>(round * 97 % 400));  // land at a different point of a save
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
            lastCommitted = value;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with " << WEXITSTATUS(status);

        engine::PreferenceStore store(file());
        EXPECT_EQ(store.getInt("A"), store.getInt("B")) << "round " << round;
        EXPECT_GE(store.getInt("A"), lastCommitted) << "round " << round;
        EXPECT_LE(store.getInt("A"), lastCommitted + 1) << "round " << round;
    }
    EXPECT_TRUE(filesStartingWith("prefs.sqlite.corrupt").empty());
    EXPECT_TRUE(logs.lines().empty());
}

void writeGarbage(const fs::path& f) {
    std::ofstream out(f, std::ios::binary);
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919 + 13) % 251));
}

// A store with enough keys to span many pages.
void writeBigStore(const fs::path& f) {
    engine::PreferenceStore s(f);
    for (int i = 0; i < 3000; ++i) s.setString("Key" + std::to_string(i), std::string(40, 'v'));
    ASSERT_TRUE(s.save());
}

void truncateHalf(const fs::path& f) {
    writeBigStore(f);
    fs::resize_file(f, fs::file_size(f) / 2);
}

// Folds the log into the main file, so that damage written to it stays there.
void foldLog(const fs::path& f) {
    sqlite3* db = nullptr;
    sqlite3_open(f.c_str(), &db);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}

void scribbleMiddle(const fs::path& f) {
    writeBigStore(f);
    foldLog(f);
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    auto size = static_cast<long>(fs::file_size(f));
    for (long pos = 4096 * 3; pos < size - 4096; pos += 4096 * 5) {
        io.seekp(pos + 8);
        for (int i = 0; i < 200; ++i) io.put(static_cast<char>(0xA5 ^ i));
    }
}

// Damages only the key index: every row still reads, but the next save would fail for good.
void scribbleIndex(const fs::path& f) {
    writeBigStore(f);
    foldLog(f);
    long root = 0, pageSize = 0;
    {
        RawDb raw(f);
        root = std::stol(raw.rows("SELECT rootpage FROM sqlite_master WHERE type = 'index'").at(0).at(0));
        pageSize = std::stol(raw.rows("PRAGMA page_size").at(0).at(0));
    }
    {
        std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
        io.seekp((root - 1) * pageSize);
        io.put(static_cast<char>(0x01));  // no such page kind
        for (int i = 0; i < 11; ++i) io.put(static_cast<char>(0xEE));
    }
    RawDb raw(f);
    ASSERT_EQ(raw.rows("SELECT key, value FROM prefs").size(), 3000u) << "the rows themselves still read";
}

struct CorruptCase {
    const char* name;
    void (*spoil)(const fs::path&);
};

class CorruptStore : public PreferenceStore, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptStore, IsMovedAsideWithALogLineAndTheGameStartsFresh) {
    GetParam().spoil(file());
    const auto spoiledSize = fs::file_size(file());
    {
        engine::PreferenceStore store(file());
        EXPECT_TRUE(store.all().empty());
        auto aside = filesStartingWith("prefs.sqlite.corrupt");
        auto mainAside = std::find_if(aside.begin(), aside.end(), [](const fs::path& p) {
            auto n = p.filename().string();
            return n.find("-wal") == std::string::npos && n.find("-shm") == std::string::npos;
        });
        ASSERT_NE(mainAside, aside.end());
        EXPECT_EQ(fs::file_size(*mainAside), spoiledSize) << "the bad file is kept as it was";
        EXPECT_TRUE(logged(mainAside->string())) << "the log names the new file";
        EXPECT_TRUE(logged("is unreadable (")) << "and says why";
        EXPECT_EQ(logs.lines().at(0).level, engine::LogLevel::Error);
        store.setInt("Coins", 7);
        EXPECT_TRUE(store.save());
    }
    engine::PreferenceStore again(file());
    EXPECT_EQ(again.getInt("Coins"), 7);
}

INSTANTIATE_TEST_SUITE_P(Ways, CorruptStore,
                         ::testing::Values(CorruptCase{"Garbage", writeGarbage},
                                           CorruptCase{"Truncated", truncateHalf},
                                           CorruptCase{"Scribbled", scribbleMiddle},
                                           CorruptCase{"BrokenIndex", scribbleIndex}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PreferenceStore, TwoCorruptFilesInARowAreBothKept) {
    for (int i = 0; i < 2; ++i) {
        writeGarbage(file());
        engine::PreferenceStore store(file());
        EXPECT_TRUE(store.all().empty());
    }
    EXPECT_EQ(filesStartingWith("prefs.sqlite.corrupt").size(), 2u);
}

struct BadPlaceCase {
    const char* name;
    fs::path (*make)(const fs::path& dir);
};

class UnusableLocation : public PreferenceStore, public ::testing::WithParamInterface<BadPlaceCase> {};

TEST_P(UnusableLocation, ReportsFailureFromSave) {
    fs::path target = GetParam().make(dir.path());
    if (target.empty()) GTEST_SKIP() << "permissions do not bind this user";
    engine::PreferenceStore store(target);
    store.setInt("Coins", 3);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(store.getInt("Coins"), 3) << "the game plays on from memory";
    EXPECT_TRUE(store.hasUnsavedChanges());
    ASSERT_FALSE(logs.lines().empty());
    EXPECT_EQ(logs.lines().back().level, engine::LogLevel::Error);
    EXPECT_FALSE(logged("moved aside")) << "there was nothing to move";
    EXPECT_TRUE(filesStartingWith("prefs.sqlite.corrupt").empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, UnusableLocation,
                         ::testing::Values(BadPlaceCase{"UnderAFile",
                                                        [](const fs::path& d) {
                                                            std::ofstream(d / "plain").put('x');
                                                            return d / "plain" / "prefs.sqlite";
                                                        }},
                                           BadPlaceCase{"IsAFolder",
                                                        [](const fs::path& d) {
                                                            fs::create_directories(d / "prefs.sqlite" /
                                                                                   "inside");
                                                            return d / "prefs.sqlite";
                                                        }},
                                           BadPlaceCase{"ReadOnlyFolder",
                                                        [](const fs::path& d) {
                                                            if (geteuid() == 0) return fs::path();
                                                            fs::create_directories(d / "locked");
                                                            fs::permissions(d / "locked",
                                                                            fs::perms::owner_read |
                                                                                fs::perms::owner_exec);
                                                            return d / "locked" / "prefs.sqlite";
                                                        }}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
