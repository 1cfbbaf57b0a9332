/*
 * Exercises the SQLite-backed preference store against real files: values and their types,
 * interrupted saves, damaged files, locks, missing permissions, newer layouts and a full disk.
 * Most tests write a store, close it, change the file or its surroundings through raw SQLite or
 * file calls, then open it again and compare mode, values, notice and log lines. Child processes
 * are used where a process must be killed, hold a lock, drop its privileges or mount a disk. A
 * store has to be closed before its file is damaged, which is why many of them live in their own
 * block.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "support/Child.h"
#include "support/TestRuntime.h"

namespace fs = std::filesystem;

namespace {

// The fixture has the same name as the class it tests. Inside these tests the plain name means the
// fixture, so the store has to be written as engine::PreferenceStore.
class PreferenceStore : public ::testing::Test {
protected:
    PreferenceStore() { engine::log::setQuiet(true); }
    fs::path file() const { return dir / "prefs.sqlite"; }

    // Files in the folder whose names start with `prefix`.
    std::vector<fs::path> filesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> out;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. The iterator lists the folder's direct entries and does not descend into
        // subfolders.
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        return out;
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logs.lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    // Each test gets a fresh folder. It is declared before the log capture, so it is destroyed
    // after it.
    testing_support::TempDir dir;
    engine::LogCapture logs;
};

// Reads the file with SQLite itself, as another tool would.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const fs::path& f) { sqlite3_open_v2(f.c_str(), &db, SQLITE_OPEN_READONLY, nullptr); }
    ~RawDb() { sqlite3_close(db); }
    // Returns every row with its columns as text, so an integer column reads as "5000" and a NULL
    // as "<null>". The strings are copies, so the result stays usable after a temporary RawDb is
    // gone.
    std::vector<std::vector<std::string>> rows(const char* sql) const {
        std::vector<std::vector<std::string>> out;
        sqlite3_stmt* st = nullptr;
        // A function that returns a value cannot use ASSERT. On a bad statement st stays null, the
        // loop is skipped and the result is empty.
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                row.emplace_back(t ? reinterpret_cast<const char*>(t) : "<null>");
            }
            out.push_back(row);
        }
        // The statement must be finalized before the destructor runs, because sqlite3_close
        // refuses to close a connection that still has one.
        sqlite3_finalize(st);
        return out;
    }
};

using Rows = std::vector<std::vector<std::string>>;
using Mode = engine::PreferenceStore::Mode;

// Changes the file with SQLite itself, as another tool would; "" or SQLite's complaint.
std::string rawExec(const fs::path& f, const std::string& sql) {
    // sqlite3_open creates the file when it is absent, so this helper can also lay down a table
    // before any store exists. sqlite3_exec runs several statements separated by semicolons.
    sqlite3* db = nullptr;
    sqlite3_open(f.c_str(), &db);
    char* msg = nullptr;
    std::string error;
    // The message is copied into the string before sqlite3_free releases it.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) error = msg ? msg : "failed";
    sqlite3_free(msg);
    sqlite3_close(db);
    return error;
}

// A player's progress: a name and 5000 coins.
void writeProgress(const fs::path& f) {
    // The store is local, so its connection is closed on return and callers may alter the file
    // right away.
    engine::PreferenceStore s(f);
    s.setString("Name", "Ana");
    s.setInt("Coins", 5000);
    ASSERT_TRUE(s.save());
}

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
    // The extremes of int and the value 0 are included because 0 is also what an absent key reads
    // as; the type check below tells the two apart.
    const std::map<std::string, int> ints = {{"Coins", 1000},  {"Zero", 0},      {"Minus", -1},
                                             {"Max", INT_MAX}, {"Min", INT_MIN}, {"Level10", 1}};
    // "007" would lose its zeros if it were stored as a number, and the quoted text would break a
    // save that pasted values into its SQL.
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
        // getInt can also read decimal text, so the equal value alone would not prove that an int
        // was stored. The alternative held by the variant does.
        EXPECT_TRUE(std::holds_alternative<int>(again.all().at(k))) << k;
    }
    for (const auto& [k, v] : strings) {
        EXPECT_EQ(again.getString(k), v) << k;
        EXPECT_TRUE(std::holds_alternative<std::string>(again.all().at(k))) << k;
    }
    EXPECT_EQ(again.all().size(), ints.size() + strings.size());

    RawDb raw(file());
    EXPECT_EQ((Rows{{"prefs"}}), raw.rows("SELECT name FROM sqlite_master WHERE type = 'table'"));
    // The value column has no declared type, so SQLite keeps integers as integers and text as text
    // instead of converting them.
    EXPECT_EQ((Rows{{"key", "TEXT", "1"}, {"value", "", "0"}}),
              raw.rows("SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid"));
    EXPECT_EQ((Rows{{"integer"}}), raw.rows("SELECT typeof(value) FROM prefs WHERE key = 'Max'"));
    EXPECT_EQ((Rows{{"text", "007"}}), raw.rows("SELECT typeof(value), value FROM prefs WHERE key = 'Name'"));
    EXPECT_EQ((Rows{{"integer", "-2147483648"}}),
              raw.rows("SELECT typeof(value), value FROM prefs WHERE key = 'Min'"));
    EXPECT_EQ((Rows{{std::to_string(engine::PreferenceStore::layoutVersion)}}),
              raw.rows("PRAGMA user_version"));
}

TEST_F(PreferenceStore, AStoreFromBeforeTheLayoutVersionIsStampedAndKeepsItsValues) {
    writeProgress(file());
    // 0 is what SQLite reports for a file whose user_version was never set, so this turns the
    // store into an unstamped one.
    ASSERT_EQ(rawExec(file(), "PRAGMA user_version = 0"), "");
    {
        engine::PreferenceStore store(file());
        EXPECT_EQ(store.mode(), Mode::ReadWrite);
        EXPECT_EQ(store.getInt("Coins"), 5000);
    }
    // Nothing was set or saved in between: opening the store is enough to write the stamp.
    EXPECT_EQ((Rows{{"1"}}), RawDb(file()).rows("PRAGMA user_version"));
}

TEST_F(PreferenceStore, OnlyWritesThatChangeAValueAskForASave) {
    engine::PreferenceStore store(file());
    store.setInt("Level1", 1);
    store.setString("Name", "Ana");
    EXPECT_TRUE(store.changedSinceSave());
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.changedSinceSave());
    // the results screen writes its level key every frame
    store.setInt("Level1", 1);
    store.setString("Name", "Ana");
    EXPECT_FALSE(store.changedSinceSave());
    EXPECT_FALSE(store.hasUnsavedChanges());
    // An absent key already reads as 0, yet storing 0 creates the key, so it counts as a change.
    store.setInt("Level2", 0);
    EXPECT_TRUE(store.changedSinceSave());
    ASSERT_TRUE(store.save());
    store.deleteKey("Level2");
    EXPECT_TRUE(store.changedSinceSave());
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
        // Deleting a key that was never stored must neither fail the save nor leave a row behind.
        store.deleteKey("Never");
        store.setString("Flip", "now a string");
        // Deleted and set again before the same save: the later write has to win. Applying
        // deletions after writes would lose the 2.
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
    // With no file to write to, a save still reports success and the values stay in memory.
    EXPECT_TRUE(store.save());
    EXPECT_EQ(store.getInt("Coins"), 5);
}

// A save interrupted by the process being killed leaves the last committed save, never a
// mix of two saves and never an unreadable file.
TEST_F(PreferenceStore, AProcessKilledWhileSavingLeavesOneCommittedState) {
    // Kept across the rounds, since each round goes on with the file the last one left behind. The
    // next child starts from the value of "A" it finds there.
    int lastCommitted = 0;
    for (int round = 0; round < 8; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit, which skips the exit handlers and buffered output it
        // inherited from the test process. Its different codes tell a mismatch at the start, a
        // failed save and a failed report apart.
        if (pid == 0) {
            close(fds[0]);
            engine::PreferenceStore store(file());
            int start = store.getInt("A");
            if (store.getInt("B") != start) _exit(3);
            for (int i = start + 1; i < start + 100000; ++i) {
                // "A" and "B" are set to the same number on either side of a filler of changing
                // length. A save that was only partly applied would leave them unequal.
                store.setInt("A", i);
                store.setString("Filler", std::string(static_cast<std::size_t>(i % 4000), 'f'));
                store.setInt("B", i);
                if (!store.save()) _exit(2);
                // The number is sent only after save has returned, so each number the parent reads
                // stands for a committed save.
                if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
            }
            _exit(0);
        }
        // The parent gives up its copy of the write end. Otherwise the draining loop below would
        // never see the end of the pipe and would block after the child has died.
        close(fds[1]);
        int reports = 0, value = 0;
        // Waits for 10 reports in the first round and 31 in the last, so the kill arrives after a
        // different number of saves each time.
        while (reports < 10 + 3 * round &&
               read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            lastCommitted = value;
            ++reports;
        }
        // The delay runs from 0 to 388 microseconds; for instance round 4 waits 388 and round 5
        // waits 485 % 400 = 85.
        usleep(static_cast<useconds_t>(round * 97 % 400));  // land at a different point of a save
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Collects the reports that were sent between the last read and the kill, so that
        // lastCommitted is the newest number the child announced.
        while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
            lastCommitted = value;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with " << WEXITSTATUS(status);

        engine::PreferenceStore store(file());
        EXPECT_EQ(store.getInt("A"), store.getInt("B")) << "round " << round;
        EXPECT_GE(store.getInt("A"), lastCommitted) << "round " << round;
        // The kill can land after a commit but before its report, so the file may be one save
        // ahead of the pipe: with 40 reported, 40 or 41 is right.
        EXPECT_LE(store.getInt("A"), lastCommitted + 1) << "round " << round;
    }
    EXPECT_TRUE(filesStartingWith("prefs.sqlite.corrupt").empty());
    EXPECT_TRUE(logs.lines().empty());
}

void writeGarbage(const fs::path& f) {
    std::ofstream out(f, std::ios::binary);
    // The bytes come from a fixed formula, so each run spoils the file in the same way. The first
    // byte is 13, while an SQLite file starts with the letter S.
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919 + 13) % 251));
}

// A store with enough keys to span many pages.
void writeBigStore(const fs::path& f) {
    engine::PreferenceStore s(f);
    // The values alone come to 3000 * 40 = 120000 bytes, so cutting the file or scribbling in its
    // middle hits stored data.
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
    // Intact pages left in the log would be read in place of the damaged ones in the main file,
    // and the spoiled store would look healthy.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}

void scribbleMiddle(const fs::path& f) {
    writeBigStore(f);
    foldLog(f);
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    auto size = static_cast<long>(fs::file_size(f));
    // Starts at byte 12288 and moves on by 20480, so the damage is scattered. The margin at the
    // end keeps the 200 bytes of each hit inside the file, and its size stays the same.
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
        // The reader has its own block so that it is closed before the file is overwritten.
        RawDb raw(f);
        root = std::stol(raw.rows("SELECT rootpage FROM sqlite_master WHERE type = 'index'").at(0).at(0));
        pageSize = std::stol(raw.rows("PRAGMA page_size").at(0).at(0));
    }
    {
        std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers pages from 1, so root page 3 with 4096-byte pages begins at byte 8192.
        // The twelve bytes written here cover the header of that page.
        io.seekp((root - 1) * pageSize);
        io.put(static_cast<char>(0x01));  // no such page kind
        for (int i = 0; i < 11; ++i) io.put(static_cast<char>(0xEE));
    }
    RawDb raw(f);
    // This query walks the table and does not need the key index, so it succeeds. Reading all rows
    // is therefore not enough to notice this kind of damage.
    ASSERT_EQ(raw.rows("SELECT key, value FROM prefs").size(), 3000u) << "the rows themselves still read";
}

struct CorruptCase {
    // The name becomes the end of the test's name, so it may hold only characters that GoogleTest
    // accepts there.
    const char* name;
    void (*spoil)(const fs::path&);
};

class CorruptStore : public PreferenceStore, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptStore, IsMovedAsideWithALogLineAndTheGameStartsFresh) {
    GetParam().spoil(file());
    // Measured before the store opens the file, to compare with the copy that was set aside.
    const auto spoiledSize = fs::file_size(file());
    {
        engine::PreferenceStore store(file());
        EXPECT_TRUE(store.all().empty());
        auto aside = filesStartingWith("prefs.sqlite.corrupt");
        // The log and shared-memory files may be moved along with the main file and share its
        // prefix, so they are filtered out to find the main one.
        auto mainAside = std::find_if(aside.begin(), aside.end(), [](const fs::path& p) {
            auto n = p.filename().string();
            return n.find("-wal") == std::string::npos && n.find("-shm") == std::string::npos;
        });
        ASSERT_NE(mainAside, aside.end());
        EXPECT_EQ(fs::file_size(*mainAside), spoiledSize) << "the bad file is kept as it was";
        EXPECT_TRUE(logged(mainAside->string())) << "the log names the new file";
        EXPECT_TRUE(logged("is unreadable (")) << "and says why";
        EXPECT_EQ(logs.lines().at(0).level, engine::LogLevel::Error);
        EXPECT_NE(store.notice(), "") << "the player is told why the game starts afresh";
        store.setInt("Coins", 7);
        EXPECT_TRUE(store.save());
        // Unlike the notice of a failed save, this one is not cleared by a later save that works.
        EXPECT_NE(store.notice(), "") << "for the whole run";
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

// The two rounds follow each other directly, so the second file needs a name of its own; reusing
// the first name would overwrite the earlier file and leave one.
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
    // Prepares a place below the temporary folder and returns the store path to try. An empty path
    // means the case cannot be set up for this user.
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
    // The failed save must not mark the value as written, or no later save would try it again.
    EXPECT_TRUE(store.hasUnsavedChanges());
    ASSERT_FALSE(logs.lines().empty());
    EXPECT_EQ(logs.lines().back().level, engine::LogLevel::Error);
    EXPECT_FALSE(logged("moved aside")) << "there was nothing to move";
    EXPECT_TRUE(filesStartingWith("prefs.sqlite.corrupt").empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, UnusableLocation,
                         ::testing::Values(BadPlaceCase{"UnderAFile",
                                                        [](const fs::path& d) {
                                                            // The parent of the store path is an ordinary file,
                                                            // so no folder or database can be created below it.
                                                            std::ofstream(d / "plain").put('x');
                                                            return d / "plain" / "prefs.sqlite";
                                                        }},
                                           BadPlaceCase{"IsAFolder",
                                                        [](const fs::path& d) {
                                                            // The path is itself a folder, and one that is not
                                                            // empty. The store must leave it where it is.
                                                            fs::create_directories(d / "prefs.sqlite" /
                                                                                   "inside");
                                                            return d / "prefs.sqlite";
                                                        }},
                                           BadPlaceCase{"ReadOnlyFolder",
                                                        [](const fs::path& d) {
                                                            // Root is not bound by permission bits, so a locked
                                                            // folder would not stop it from writing.
                                                            if (geteuid() == 0) return fs::path();
                                                            fs::create_directories(d / "locked");
                                                            fs::permissions(d / "locked",
                                                                            fs::perms::owner_read |
                                                                                fs::perms::owner_exec);
                                                            return d / "locked" / "prefs.sqlite";
                                                        }}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Values another SQLite tool wrote, in the kinds SQLite has.
struct RawValueCase {
    // Pasted unchanged into the UPDATE, so the quotes decide the kind: "'5000'" stores text, while
    // "1500.9" stores a real number.
    const char* sql;  // the value as an SQL literal
    int asInt;
    const char* asString;
};

class ARawValue : public PreferenceStore, public ::testing::WithParamInterface<RawValueCase> {};

TEST_P(ARawValue, ReadsAsTheNumberItSpellsOrAsAbsent) {
    writeProgress(file());
    ASSERT_EQ(
        rawExec(file(), std::string("UPDATE prefs SET value = ") + GetParam().sql + " WHERE key = 'Coins'"),
        "");
    engine::PreferenceStore store(file());
    EXPECT_EQ(store.getInt("Coins"), GetParam().asInt);
    EXPECT_EQ(store.getString("Coins"), GetParam().asString);
}

// Text counts as a number when all of it is one, with blanks around it, a sign or leading zeros
// allowed; "12abc" and "+-5" give 0. Numbers outside the range of int are clamped, so 9000000000
// reads as INT_MAX, and reals are cut towards zero, so -1500.9 reads as -1500. getString returns
// text exactly as stored and gives "" for numbers and NULL.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ARawValue,
    ::testing::Values(RawValueCase{"'5000'", 5000, "5000"}, RawValueCase{"' 42 '", 42, " 42 "},
                      RawValueCase{"'-7'", -7, "-7"}, RawValueCase{"'+8'", 8, "+8"},
                      RawValueCase{"'007'", 7, "007"}, RawValueCase{"'99999999999'", INT_MAX, "99999999999"},
                      RawValueCase{"'-99999999999999999999999'", INT_MIN, "-99999999999999999999999"},
                      RawValueCase{"'abc'", 0, "abc"}, RawValueCase{"''", 0, ""},
                      RawValueCase{"'5 000'", 0, "5 000"}, RawValueCase{"'+-5'", 0, "+-5"},
                      RawValueCase{"'12abc'", 0, "12abc"}, RawValueCase{"1500.9", 1500, ""},
                      RawValueCase{"-1500.9", -1500, ""}, RawValueCase{"1e300", INT_MAX, ""},
                      RawValueCase{"-1e300", INT_MIN, ""}, RawValueCase{"9e999", INT_MAX, ""},
                      RawValueCase{"-9e999", INT_MIN, ""}, RawValueCase{"9000000000", INT_MAX, ""},
                      RawValueCase{"NULL", 0, ""}));

TEST_F(PreferenceStore, AValueThatIsNoNumberIsReplacedOnlyWithALogLine) {
    writeProgress(file());
    // "Coins" now holds text that is no number, "Gems" a number spelled as text, and "Title" a
    // number where the code below writes a string.
    ASSERT_EQ(rawExec(file(),
                      "UPDATE prefs SET value = 'a lot' WHERE key = 'Coins';"
                      "INSERT INTO prefs VALUES ('Gems', '70'), ('Title', 9)"),
              "");
    engine::PreferenceStore store(file());
    store.setInt("Coins", 100);
    store.setInt("Gems", 80);        // decimal text is a number: nothing is lost
    store.setString("Name", "Bea");  // text over text
    store.setString("Title", "Sir");
    // Of the four writes, those to "Coins" and "Title" replace something of another kind and are
    // logged; the other two are silent.
    ASSERT_EQ(logs.lines().size(), 2u);
    EXPECT_EQ(logs.lines()[0].level, engine::LogLevel::Warning);
    EXPECT_TRUE(logged("Preference Coins held 'a lot'")) << "the old value is in the log";
    EXPECT_TRUE(logged("Preference Title held the number 9"));
}

// A value column declared TEXT makes SQLite store every number as text.
TEST_F(PreferenceStore, ATableThatStoresNumbersAsTextKeepsTheProgress) {
    // The table exists before the store first opens the file, so the store has to work with this
    // column type instead of its own.
    ASSERT_EQ(rawExec(file(), "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)"), "");
    {
        engine::PreferenceStore store(file());
        store.setInt("Start", 1);
        store.setInt("Coins", 5000);
        ASSERT_TRUE(store.save());
    }
    EXPECT_EQ((Rows{{"text", "5000"}}),
              RawDb(file()).rows("SELECT typeof(value), value FROM prefs WHERE key = 'Coins'"));
    engine::PreferenceStore again(file());
    EXPECT_EQ(again.getInt("Start"), 1) << "the first-run defaults are not written again";
    EXPECT_EQ(again.getInt("Coins"), 5000);
}

// Another program holds the store locked, from another process, for `holdMs`.
struct LockCase {
    const char* name;
    // How long the lock is held, in milliseconds, followed by the mode and the coins the store
    // should show when opened meanwhile.
    int holdMs;
    Mode mode;
    int coins;
};

class LockedStore : public PreferenceStore, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockedStore, IsWaitedForAndNeverSetAside) {
    writeProgress(file());
    // The holder reports through this pipe once it has tried to take the lock. The parent opens
    // its store only after that, so the two cannot race.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The connection is opened inside the child because an SQLite connection must not be
        // carried across a fork.
        sqlite3* db = nullptr;
        sqlite3_open(file().c_str(), &db);
        // The update writes each value back unchanged: it makes the transaction a real write
        // without altering the progress checked at the end.
        int rc = sqlite3_exec(db,
                              "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                              "UPDATE prefs SET value = value WHERE key = 'Coins'",
                              nullptr, nullptr, nullptr);
        if (write(ready[1], &rc, sizeof rc) != static_cast<ssize_t>(sizeof rc)) _exit(1);
        usleep(static_cast<useconds_t>(GetParam().holdMs) * 1000);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    int rc = -1;
    ASSERT_EQ(read(ready[0], &rc, sizeof rc), static_cast<ssize_t>(sizeof rc));
    ASSERT_EQ(rc, SQLITE_OK) << "the other program could not take the lock";
    {
        engine::PreferenceStore store(file());
        EXPECT_EQ(store.mode(), GetParam().mode);
        EXPECT_EQ(store.getInt("Coins"), GetParam().coins);
        if (GetParam().mode == Mode::Unavailable) {
            EXPECT_NE(store.notice(), "") << "the player is told that nothing is saved";
            EXPECT_TRUE(logged("could not be opened (database is locked)"));
            // These stay in memory. If they reached the file later, the 5000 coins expected below
            // would be lost.
            store.setInt("Coins", 1000);  // the first-run defaults of the fresh game it shows
            EXPECT_FALSE(store.save());
        }
    }
    // Waits until the holder has let go, so the last open meets an unlocked file.
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(filesStartingWith("prefs.sqlite.corrupt").empty());
    engine::PreferenceStore after(file());
    EXPECT_EQ(after.getInt("Coins"), 5000) << "the progress is where it was";
    EXPECT_EQ(after.getString("Name"), "Ana");
}

// The store's own wait lies between the two times: a lock held for 800 ms is sat out, one held for
// 7 seconds is not.
INSTANTIATE_TEST_SUITE_P(Ways, LockedStore,
                         ::testing::Values(LockCase{"ReleasedWhileWaiting", 800, Mode::ReadWrite, 5000},
                                           LockCase{"HeldPastTheWait", 7000, Mode::Unavailable, 0}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// A fault of the place, not of the file, opened by an unprivileged user.
struct PlaceCase {
    const char* name;
    // Changes the folder or the file after the progress has been written and before the child
    // opens the store.
    void (*spoil)(const fs::path& dir, const fs::path& file);
    Mode mode;
    int coins;
};

class StoreInAnAwkwardPlace : public PreferenceStore, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(StoreInAnAwkwardPlace, ShowsWhatItCanReadAndNeverSetsTheFileAside) {
    writeProgress(file());
    const auto size = fs::file_size(file());
    GetParam().spoil(dir.path(), file());
    // The privileges are dropped in the child alone, so the parent can still restore the
    // permissions. The child answers in lines of the form key=value, which come back as a map.
    auto seen = testing_support::inChild([&] {
        if (!testing_support::dropPrivileges())
            return std::string("skip=cannot become an unprivileged user\n");
        engine::PreferenceStore store(file());
        // Read before the next line changes the value in memory, so it shows what came from the
        // file.
        int coins = store.getInt("Coins");
        store.setInt("Coins", 4000);
        bool saved = store.save();
        return "mode=" + std::to_string(static_cast<int>(store.mode())) + "\ncoins=" + std::to_string(coins) +
               "\nnotice=" + store.notice() + "\nsaved=" + std::to_string(saved) + "\n";
    });
    // Access is given back before any check, so that the final open works and the temporary folder
    // can be cleaned up even when the test is skipped.
    fs::permissions(dir.path(), fs::perms::owner_all);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    if (seen.count("skip")) GTEST_SKIP() << seen["skip"];
    EXPECT_EQ(seen["mode"], std::to_string(static_cast<int>(GetParam().mode)));
    EXPECT_EQ(seen["coins"], std::to_string(GetParam().coins)) << "the saved progress is shown";
    EXPECT_NE(seen["notice"], "") << "the player is told that nothing is saved";
    EXPECT_EQ(seen["saved"], "0");
    EXPECT_TRUE(filesStartingWith("prefs.sqlite.corrupt").empty());
    // The same size as before shows that the refused save did not cut or extend the file.
    EXPECT_EQ(fs::file_size(file()), size);
    engine::PreferenceStore after(file());
    EXPECT_EQ(after.getInt("Coins"), 5000);
}

void chownAll(const fs::path& dir, const fs::path& file) {
    // Only root needs this. The child runs as another user, and the owner permission bits set by
    // each case apply to it only when it owns the folder and the file.
    if (geteuid() != 0) return;
    for (const fs::path& p : {dir, file})
        if (chown(p.c_str(), testing_support::nobody, testing_support::nobody) != 0) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(Ways, StoreInAnAwkwardPlace,
                         ::testing::Values(PlaceCase{"ReadOnlyFolder",
                                                     [](const fs::path& d, const fs::path& f) {
                                                         chownAll(d, f);
                                                         // The file itself stays writable, but no log file
                                                         // can be created beside it, so the store can be read
                                                         // and not saved.
                                                         fs::permissions(d, fs::perms::owner_read |
                                                                                fs::perms::owner_exec);
                                                     },
                                                     Mode::ReadOnly, 5000},
                                           PlaceCase{"ReadOnlyFile",
                                                     [](const fs::path& d, const fs::path& f) {
                                                         chownAll(d, f);
                                                         fs::permissions(f, fs::perms::owner_read);
                                                     },
                                                     Mode::ReadOnly, 5000},
                                           PlaceCase{"NoPermissionAtAll",
                                                     [](const fs::path& d, const fs::path& f) {
                                                         chownAll(d, f);
                                                         // Not even reading is allowed, so the saved coins
                                                         // cannot be shown and 0 is expected instead of 5000.
                                                         fs::permissions(f, fs::perms::none);
                                                     },
                                                     Mode::Unavailable, 0},
                                           PlaceCase{"FolderWhereTheLogGoes",
                                                     [](const fs::path& d, const fs::path& f) {
                                                         chownAll(d, f);
                                                         // Appending with += adds no separator, which gives
                                                         // "prefs.sqlite-wal". A folder of that name stands
                                                         // where SQLite would create its write-ahead log.
                                                         fs::create_directory(fs::path(f) += "-wal");
                                                     },
                                                     Mode::ReadOnly, 5000}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PreferenceStore, AStoreFromANewerGameIsShownAndLeftAsItIs) {
    writeProgress(file());
    // Any version above the store's own layoutVersion, which is 1 in the file checked earlier,
    // counts as newer.
    ASSERT_EQ(rawExec(file(), "PRAGMA user_version = 7"), "");
    {
        engine::PreferenceStore store(file());
        EXPECT_EQ(store.mode(), Mode::ReadOnly);
        EXPECT_EQ(store.getInt("Coins"), 5000);
        EXPECT_NE(store.notice().find("newer"), std::string::npos) << store.notice();
        EXPECT_TRUE(logged("layout version 7 is newer"));
        store.setInt("Coins", 1);
        EXPECT_FALSE(store.save());
    }
    // Read with SQLite directly: neither the version stamp nor the coins may have been touched by
    // the refused save.
    RawDb raw(file());
    EXPECT_EQ((Rows{{"7"}}), raw.rows("PRAGMA user_version"));
    EXPECT_EQ((Rows{{"5000"}}), raw.rows("SELECT value FROM prefs WHERE key = 'Coins'"));
}

// A schema that refuses the game's writes, and what mends it.
struct RefusingSchema {
    const char* name;
    // Both scripts run on a separate connection: the first before the store opens the file, the
    // other while the store is still open.
    const char* spoil;
    const char* mend;
};

class SaveRefused : public PreferenceStore, public ::testing::WithParamInterface<RefusingSchema> {};

TEST_P(SaveRefused, IsReportedOnceKeptInMemoryAndRetriedByTheNextSave) {
    writeProgress(file());
    ASSERT_EQ(rawExec(file(), GetParam().spoil), "");
    engine::PreferenceStore store(file());
    // The schema reads normally, so opening gives no hint of trouble; it shows only when a save
    // tries to insert.
    ASSERT_EQ(store.mode(), Mode::ReadWrite);
    EXPECT_EQ(store.notice(), "");
    store.setInt("Coins", 4000);
    store.setInt("Upgrade0", 1);
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.save());
    EXPECT_EQ(std::count_if(logs.lines().begin(), logs.lines().end(),
                            [](const engine::LogLine& l) { return l.level == engine::LogLevel::Error; }),
              1)
        << "one report, not one per attempt";
    EXPECT_TRUE(logged("Saving preferences to " + file().string() + " failed"));
    EXPECT_NE(store.notice(), "") << "the purchase is shown as not saved";
    EXPECT_EQ(store.getInt("Coins"), 4000);
    EXPECT_TRUE(store.hasUnsavedChanges());
    // The file still holds the old coins, so the failed save left nothing half written.
    EXPECT_EQ((Rows{{"5000"}}), RawDb(file()).rows("SELECT value FROM prefs WHERE key = 'Coins'"));

    ASSERT_EQ(rawExec(file(), GetParam().mend), "");
    // Nothing is set again before this call. It succeeds with the changes kept from the failed
    // attempts, and has to cope with a schema that was altered under the open connection.
    EXPECT_TRUE(store.save());
    EXPECT_EQ(store.notice(), "");
    EXPECT_EQ((Rows{{"4000"}}), RawDb(file()).rows("SELECT value FROM prefs WHERE key = 'Coins'"));
    EXPECT_EQ((Rows{{"1"}}), RawDb(file()).rows("SELECT value FROM prefs WHERE key = 'Upgrade0'"));
}

// In the first case an insert that names only key and value leaves the extra column NULL, which
// its constraint forbids. In the second, the trigger aborts each insert. Reading is unaffected in
// both.
INSTANTIATE_TEST_SUITE_P(
    Ways, SaveRefused,
    ::testing::Values(
        RefusingSchema{
            "ExtraNotNullColumn",
            "CREATE TABLE p2(key TEXT PRIMARY KEY, value, extra NOT NULL);"
            "INSERT INTO p2 SELECT key, value, 0 FROM prefs; DROP TABLE prefs; ALTER TABLE p2 RENAME TO "
            "prefs",
            "CREATE TABLE p3(key TEXT PRIMARY KEY, value); INSERT INTO p3 SELECT key, value FROM prefs;"
            "DROP TABLE prefs; ALTER TABLE p3 RENAME TO prefs"},
        RefusingSchema{"AbortingTrigger",
                       "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END",
                       "DROP TRIGGER refuse"}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Fills what is left of the disk the folder lies on.
void fillDisk(const fs::path& filler) {
    std::FILE* f = std::fopen(filler.c_str(), "wb");
    if (!f) return;
    // Without a buffer each write goes straight to the file, so a short count means that the disk
    // is full and not that data is still waiting in memory.
    std::setvbuf(f, nullptr, _IONBF, 0);
    const std::string block(4096, 'z');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
    }
    // Uses up the space too small for a whole 4096-byte block, one byte at a time.
    while (std::fputc('z', f) != EOF) {
    }
    std::fclose(f);
}

TEST_F(PreferenceStore, AFullDiskNeitherLosesNorHidesTheProgress) {
    // Mount changes are confined to this child: it gets its own mount namespace, and marking the
    // tree private keeps the small disk from spreading to the parent's. Where that is not
    // permitted, the child returns a skip line instead of results.
    auto seen = testing_support::inChild([&]() -> std::string {
        // a small disk of its own, seen only by this child
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("skip=no mount namespace here: ") + std::strerror(errno) + "\n";
        fs::path disk = dir / "disk";
        fs::create_directories(disk);
        if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
            return std::string("skip=no small disk can be mounted here: ") + std::strerror(errno) + "\n";
        const fs::path f = disk / "prefs.sqlite", filler = disk / "filler";
        // The progress is saved while there is still room, so the full disk met next can only
        // prevent new writes.
        writeProgress(f);
        std::ostringstream out;
        fillDisk(filler);
        {
            engine::PreferenceStore atStart(f);
            out << "startMode=" << static_cast<int>(atStart.mode())
                << "\nstartCoins=" << atStart.getInt("Coins") << "\nstartNotice=" << !atStart.notice().empty()
                << "\n";
        }
        // Freeing the space lets the second store open for writing; it then meets the full disk in
        // the middle of play.
        fs::remove(filler);
        {
            engine::PreferenceStore store(f);
            out << "mode=" << static_cast<int>(store.mode()) << "\n";
            fillDisk(filler);
            store.setString("Big", std::string(96 * 1024, 'b'));  // more than the log file holds
            // Set together with the large value, so the coins must wait for the same save and
            // arrive with it.
            store.setInt("Coins", 4000);
            out << "fullSave=" << store.save() << "\nfullNotice=" << !store.notice().empty() << "\n";
            // Once there is room, the next save is called without setting anything again, so the
            // kept changes alone must reach the file and clear the notice.
            fs::remove(filler);
            out << "roomSave=" << store.save() << "\nroomNotice=" << !store.notice().empty() << "\n";
        }
        engine::PreferenceStore again(f);
        out << "finalCoins=" << again.getInt("Coins")
            << "\nasides=" << filesStartingWith("disk/prefs.sqlite.corrupt").size() << "\n";
        umount(disk.c_str());
        return out.str();
    });
    if (seen.count("skip")) GTEST_SKIP() << seen["skip"];
    // full at the start: the progress is shown, read-only
    EXPECT_EQ(seen["startMode"], std::to_string(static_cast<int>(Mode::ReadOnly)));
    EXPECT_EQ(seen["startCoins"], "5000");
    EXPECT_EQ(seen["startNotice"], "1");
    // full during play: reported, kept, saved once there is room again
    EXPECT_EQ(seen["mode"], std::to_string(static_cast<int>(Mode::ReadWrite)));
    EXPECT_EQ(seen["fullSave"], "0");
    EXPECT_EQ(seen["fullNotice"], "1");
    EXPECT_EQ(seen["roomSave"], "1");
    EXPECT_EQ(seen["roomNotice"], "0");
    EXPECT_EQ(seen["finalCoins"], "4000");
}

}  // namespace
