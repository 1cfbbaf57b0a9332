/*
 * Runs the whole application against temporary data folders and checks what it does when the
 * folder is taken, cannot be made or holds a store it may not write, and when a signal stops a
 * session. The fixture prepares options that a test may alter before it constructs an App, and
 * keeps a log capture to search afterwards. Cases that need a second process or a changed working
 * folder fork a child, and others execute the built binary and judge its exit status and stderr.
 * An App must be gone before the same folder is opened again, hence the inner scopes and the waits
 * for children.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/App.h"
#include "support/Child.h"
#include "support/TestRuntime.h"

using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the object (unset when `value` is empty).
class EnvVar {
public:
    // The old value is copied into a string at once, because the pointer from getenv need not
    // survive the setenv below. A variable that was not set leaves old_ empty, which tells the
    // destructor to unset it again. An empty string still sets the variable, to nothing; only
    // nullopt unsets it.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps after something else has set it.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // The pointer is kept, not the text, so the name must outlive the object; the tests pass
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class AppTest : public ::testing::Test {
protected:
    // The data folder lies one level inside the temporary folder, so scripts and error files can
    // stand beside it. It is not made here, which leaves its creation to the app.
    AppTest() {
        engine::log::setQuiet(true);
        options.headless = true;
        options.demo = true;
        options.dataDir = dir / "data";
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logs.lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    // The text the on-screen notice shows after a frame.
    static std::string notice(app::App& game) {
        // The label is read after one frame so that it has had a chance to take its text. A
        // missing object or label gives a text of its own, so a check for an empty notice fails
        // when there is no notice object at all.
        game.runtime().frame(app::App::headlessFrame);
        auto* o = game.runtime().findByName("SaveNotice");
        auto* label = o ? o->get<engine::TextLabel>() : nullptr;
        return label ? label->text : "<no notice label>";
    }
    TempDir dir;
    engine::LogCapture logs;
    app::AppOptions options;
};

TEST_F(AppTest, ASecondInstanceOnTheSameDataFolderRefusesToStart) {
    // Two pipes keep the processes in step: `ready` brings the child's verdict to the parent, and
    // `done` holds the child alive until the parent has tried its own start.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        app::App game(options);
        game.runHeadless(2);
        char c = game.startError().empty() ? 'y' : 'n';
        // The read blocks until the parent writes, and the App keeps the folder for that long.
        // Leaving through _exit runs no destructors and none of the test framework's closing work
        // in the child, so it is the end of the process that frees the folder.
        if (write(ready[1], &c, 1) != 1 || read(done[0], &c, 1) != 1) _exit(1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y') << "the first instance started";
    {
        app::App second(options);
        EXPECT_NE(second.startError().find("already running on the data folder " + options.dataDir.string()),
                  std::string::npos)
            << second.startError();
        // `first` is the child's process id, so the message has to name the process that really
        // holds the folder.
        EXPECT_NE(second.startError().find("process " + std::to_string(first)), std::string::npos);
        EXPECT_TRUE(second.runtime().prefs().file().empty()) << "the second one never opens the store";
    }
    ASSERT_EQ(write(done[1], "x", 1), 1);
    // Without this wait the next App could start while the child still holds the folder.
    waitpid(first, nullptr, 0);
    app::App afterwards(options);
    EXPECT_EQ(afterwards.startError(), "") << "the folder is free once the first has ended";
    EXPECT_EQ(notice(afterwards), "");
}

TEST_F(AppTest, ADataFolderThatCannotBeMadeRunsWithoutSavingAndSaysSo) {
    // `plain` is a regular file. Neither it nor anything below it can become a folder, whatever
    // rights the test runs with, so the failure does not depend on permissions.
    std::ofstream(dir / "plain").put('x');
    for (const fs::path& place : {dir / "plain", dir / "plain" / "below"}) {
        SCOPED_TRACE(place);
        // The capture lives as long as the test; clearing it keeps the search below to the lines
        // of this round.
        logs.clear();
        options.dataDir = place;
        app::App game(options);
        EXPECT_EQ(game.startError(), "");
        EXPECT_EQ(game.runtime().prefs().mode(), engine::PreferenceStore::Mode::Unavailable);
        EXPECT_TRUE(
            logged("Progress will not be saved: the data folder " + place.string() + " cannot be made"));
        EXPECT_NE(notice(game), "");
    }
}

TEST_F(AppTest, TheDefaultDataFolderFollowsTheXdgRules) {
    // An absolute XDG_DATA_HOME wins, then an absolute HOME with .local/share, then dustline-data
    // in the working folder. In the last row both values are relative, so both are passed over and
    // the working folder is used.
    struct Case {
        std::optional<std::string> xdg, home;
        fs::path expected;
    } cases[] = {
        {"/x/data", "/h", "/x/data/dustline"},
        {"relative/data", "/h", "/h/.local/share/dustline"},  // relative: ignored
        {"", "/h", "/h/.local/share/dustline"},
        {std::nullopt, "/h", "/h/.local/share/dustline"},
        {std::nullopt, std::nullopt, fs::current_path() / "dustline-data"},
        {"rel", "also-relative", fs::current_path() / "dustline-data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both variables are put back at the end of each round, so no row sees the values of the
        // one before.
        EnvVar xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(app::defaultDataDir(), c.expected);
    }
}

TEST_F(AppTest, NoHomeAndAVanishedWorkingFolderRunWithoutSavingAndSaySo) {
    fs::create_directories(dir / "gone");
    // The working folder belongs to the whole process, so it is changed and removed in a child;
    // the tests that follow keep theirs. The child's key=value lines come back as the map `seen`.
    auto seen = testing_support::inChild([&] {
        EnvVar xdg("XDG_DATA_HOME", std::nullopt), home("HOME", std::nullopt);
        // rmdir needs an empty folder, which is why nothing was written into it. Afterwards the
        // process stands in a folder that has no path.
        if (chdir((dir / "gone").c_str()) != 0 || rmdir((dir / "gone").c_str()) != 0)
            return std::string("skip=cannot leave the working folder behind\n");
        // With no folder given, the app has to work out its default, and all three sources of one
        // are now missing.
        options.dataDir.clear();
        app::App game(options);
        return "error=" + game.startError() + "\nnotice=" + notice(game) + "\nlogged=" +
               std::to_string(logged("HOME and XDG_DATA_HOME are unset and the working folder is gone")) +
               "\n";
    });
    if (seen.count("skip")) GTEST_SKIP() << seen["skip"];
    // A crashed child leaves no `error` key, and seen["error"] would then create an empty entry
    // that equals the expected text. The count keeps a crash from passing as a clean start.
    EXPECT_EQ(seen.count("error") ? seen["error"] : "<the start crashed>", "");
    EXPECT_NE(seen["notice"], "");
    EXPECT_EQ(seen["logged"], "1");
}

TEST_F(AppTest, AReadOnlyStoreShowsTheNoticeOnScreen) {
    {
        // The first session creates the store, and its scope ends before SQLite opens the file
        // directly.
        app::App game(options);
        EXPECT_EQ(notice(game), "");
    }
    sqlite3* db = nullptr;
    sqlite3_open((options.dataDir / "prefs.sqlite").c_str(), &db);
    // Stamps the existing store with another schema version, so the next start finds a database
    // that it can open but is expected not to write.
    sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    app::App game(options);
    EXPECT_NE(notice(game).find("nothing from this session will be saved"), std::string::npos);
    // on every screen: the notice lives in the scene that outlives scene loads
    game.runtime().loadScene(0);
    EXPECT_NE(notice(game), "");
}

// The game itself, run headless as a player would, stopped by a signal while it plays.
class RunningGame : public AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(RunningGame, StopsThroughItsSaveOnASignal) {
    const fs::path data = dir / "data", script = dir / "play.txt", err = dir / "stderr.txt";
    // The last line asks for nearly the most frames a script may (5184000), so the game is still
    // running when the signal arrives.
    std::ofstream(script) << "frames 5\ntype Ana\nclick GetInput\nframes 5000000\n";
    pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        // 99 marks a failed redirect and 98 a failed exec. Neither can be taken for the expected
        // statuses, which are 129 for SIGHUP, 130 for SIGINT and 143 for SIGTERM.
        if (!freopen(err.c_str(), "w", stderr)) _exit(99);
        execl(DUSTLINE_BINARY, DUSTLINE_BINARY, "--headless", "--assets", DUSTLINE_ASSETS, "--data-dir",
              data.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(98);
    }
    // the committed name reaches the disk while the game runs on
    std::string name;
    // Polls for at most 400 x 25 ms, 10 seconds of sleep. Early rounds may find no file or no
    // table yet; both just leave `name` empty for the next try. Opening read-only means the poll
    // itself never creates the file.
    for (int i = 0; i < 400 && name.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((data / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Name'", -1, &st, nullptr) ==
                    SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        // SQLite can hand out a connection even when opening fails, so it is closed on both paths.
        sqlite3_close(db);
    }
    // This does not stop the test on failure, so the child is still signalled and reaped below.
    EXPECT_EQ(name, "Ana");
    kill(game, GetParam());
    int status = 0;
    waitpid(game, &status, 0);
    // The process must exit by itself: death by the signal's default action would mean it skipped
    // its own shutdown.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam());
    std::stringstream errors;
    errors << std::ifstream(err).rdbuf();
    EXPECT_EQ(errors.str(), "") << "a clean run says nothing";

    options.demo = false;
    options.assetsDir = DUSTLINE_ASSETS;
    // Opening the same folder in this process shows that the stopped game released it and that the
    // name went through the final save.
    app::App again(options);
    EXPECT_EQ(again.startError(), "") << "the folder was let go";
    EXPECT_EQ(again.runtime().prefs().getString("Name"), "Ana");
    EXPECT_EQ(again.runtime().prefs().getInt("User"), 1);
}

// The abbreviation, such as TERM, becomes the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Signals, RunningGame, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& tp) { return std::string(sigabbrev_np(tp.param)); });

// Headless runs keep the console for what went wrong.
TEST_F(AppTest, AHeadlessRunReportsWarningsAndErrorsButNotInfo) {
    const fs::path err = dir / "stderr.txt";
    std::ofstream(dir / "plain").put('x');
    // The data folder is again a regular file, so the run plays to its end but cannot save, and
    // that is what status 1 reports.
    std::string command = std::string(DUSTLINE_BINARY) + " --headless --frames 30 --assets " +
                          DUSTLINE_ASSETS + " --data-dir " + (dir / "plain").string() + " 2>" + err.string();
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "what the session changed is lost";
    std::stringstream errors;
    errors << std::ifstream(err).rdbuf();
    EXPECT_NE(errors.str().find("[error] Progress will not be saved: the data folder"), std::string::npos)
        << errors.str();
    EXPECT_EQ(errors.str().find("[info]"), std::string::npos) << errors.str();
}

}  // namespace
