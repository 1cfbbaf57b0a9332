/*
 * Drives an App in the same process with script text and checks the commands, their error
 * messages, the frame counts and the JSON dump. The fixture writes each script to one file in a
 * temporary folder and runs it through a fresh ScriptRunner, while the App and its state carry on
 * between runs in a test. Expected frame counts rest on a fixed 60 frames per second. The last
 * tests replace the runner's stepping, waiting and dump output with callbacks and check what is
 * passed to them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "app/Dump.h"
#include "app/ScriptRunner.h"
#include "support/TestRuntime.h"

using testing_support::TempDir;

namespace {

class ScriptRunnerTest : public ::testing::Test {
protected:
    // The store lies directly in the temporary folder, so a test can reopen it as prefs.sqlite
    // there.
    ScriptRunnerTest() {
        engine::log::setQuiet(true);
        options.headless = true;
        options.demo = true;
        options.dataDir = dir.path();
    }
    // Overwrites the same file each time. The temporary stream closes at the end of its statement,
    // so the text is on disk before the path is returned.
    std::filesystem::path write(const std::string& text) {
        auto file = dir / "script.txt";
        std::ofstream(file) << text;
        return file;
    }
    // Runs `text` as a script; returns the error ("" when it ran through).
    std::string run(app::App& game, const std::string& text) {
        app::ScriptRunner runner(game, nullptr);
        std::string error;
        bool ran = runner.runFile(write(text), error);
        // Holds the runner to its contract on every script run this way: it returns true exactly
        // when the error stays empty.
        EXPECT_EQ(ran, error.empty()) << error;
        return error;
    }
    TempDir dir;
    app::AppOptions options;
};

TEST_F(ScriptRunnerTest, ClickActsOnTheNamedButtonWithinAFrame) {
    app::App game(options);
    ASSERT_EQ(run(game, "frames 2\nclick DemoButton\nclick DemoButton\nframes 1\n"), "");
    EXPECT_EQ(game.runtime().prefs().getInt("DemoClicks"), 2);
    // Two frames, one for each click and one more: 2 + 1 + 1 + 1 = 5. A click is thus complete,
    // with its frame, before the next line runs.
    EXPECT_EQ(game.runtime().time().frameCount, 5);
}

TEST_F(ScriptRunnerTest, BadLinesStopWithFileLineAndReason) {
    struct Case {
        std::string script;
        int line;
        std::string reason;
    } cases[] = {
        {"frames 1\nfly away\n", 2, "unknown command 'fly'"},
        {"# comment\n\nclick Nowhere\n", 3, "no active object named Nowhere"},
        {"click LockedButton\n", 1, "button LockedButton is not interactable"},
        {"click DemoLabel\n", 1, "DemoLabel has no button"},
        {"frames -3\n", 1, "frames needs a whole number from 0 to 5184000 (a day of game time), got '-3'"},
        {"wait soon\n", 1, "wait needs seconds, got 'soon'"},
        {"key sideways X\n", 1, "key needs 'down KEY' or 'up KEY'"},
        {"autodrive maybe\n", 1, "autodrive needs on or off"},
        {"seed 0\n", 1, "seed needs a whole number from 1 to 2147483647, got '0'"},
        {"seed -7\n", 1, "seed needs a whole number from 1 to 2147483647, got '-7'"},
        {"seed 2147483648\n", 1, "seed needs a whole number from 1 to 2147483647, got '2147483648'"},
        {"seed 12 apples\n", 1, "seed needs a whole number from 1 to 2147483647, got '12 apples'"},
        {"seed\n", 1, "seed needs a whole number from 1 to 2147483647, got ''"},
        {"screenshot shot.png\n", 1, "screenshots are not available in this build"},
        {"wait 1e9\n", 1, "wait: at most 86400 s (a day of game time), got 1e9"},
        {"wait 1e300\n", 1, "wait: at most 86400 s (a day of game time), got 1e300"},
        {"wait 2e17\n", 1, "wait: at most 86400 s (a day of game time), got 2e17"},
        {"frames 9223372036854775807\n", 1,
         "frames needs a whole number from 0 to 5184000 (a day of game time), got '9223372036854775807'"},
        {"frames 999999999999999999999999\n", 1,
         "frames needs a whole number from 0 to 5184000 (a day of game time), got "
         "'999999999999999999999999'"},
        {"frames 5184001\n", 1,
         "frames needs a whole number from 0 to 5184000 (a day of game time), got '5184001'"},
        {"key down NoSuchKey\n", 1,
         "key: unknown key 'NoSuchKey' (Left, Right, Up, Down, Space, Escape, Return, Backspace, F1 to F12, "
         "A to Z, 0 "
         "to 9)"},
        {"key down F13\n", 1, "key: unknown key 'F13'"},
        {"release DemoButton\n", 1, "release DemoButton: the script has not pressed it"},
        {"press DemoButton\nrelease DemoButton\nrelease DemoButton\n", 3,
         "release DemoButton: the script has not pressed it"},
        {"frames 1\ntype " + std::string(70000, 'x') + "\nframes 1\n", 2, "line longer than 65536 bytes"},
    };
    for (const auto& c : cases) {
        // A new App for each row keeps a held button or key from leaking into the next. The old
        // one ends with its round, before the next opens the same folder.
        app::App game(options);
        std::string expected = (dir / "script.txt").string() + ":" + std::to_string(c.line) + ": " + c.reason;
        // Compares just the beginning, so a row may leave off a long tail such as the list of
        // known keys. The script is cut to 80 characters because one row holds a line of 70000
        // letters.
        EXPECT_EQ(run(game, c.script).substr(0, expected.size()), expected) << c.script.substr(0, 80);
    }
}

TEST_F(ScriptRunnerTest, KeysAndHeldButtonsTheGameKnowsAreTaken) {
    app::App game(options);
    EXPECT_EQ(run(game,
                  "key down Left\nkey up Left\nkey down F5\nkey down A\nkey down 7\n"
                  "press DemoButton\nrelease DemoButton\nwait 1\n"),
              "");
    // One second of waiting is 60 frames, which leaves two for the seven key, press and release
    // lines before it.
    EXPECT_EQ(game.runtime().time().frameCount, 2 + 60);
}

TEST_F(ScriptRunnerTest, OnlyAFileOrAPipeIsReadAndAReadErrorStopsTheRun) {
    ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    // Opening a named pipe for writing blocks until someone opens it for reading, so the writer
    // needs its own thread.
    std::thread writer([&] { std::ofstream(dir / "pipe.txt") << "frames 2\n"; });
    // The number in the error tells refusal from failure: 0 is refused before any line is read, 1
    // fails while reading the first line.
    struct Case {
        std::filesystem::path file;
        std::string error;  // "" when it runs
    } cases[] = {
        {dir / "pipe.txt", ""},
        {"/dev/zero", "/dev/zero:0: is not a regular file or a pipe"},
        {dir.path(), dir.path().string() + ":0: is not a regular file or a pipe"},
        {"/proc/self/mem", "/proc/self/mem:1: cannot be read"},  // a regular file whose first read fails
    };
    for (const auto& c : cases) {
        app::App game(options);
        app::ScriptRunner runner(game, nullptr);
        std::string error;
        EXPECT_EQ(runner.runFile(c.file, error), c.error.empty()) << c.file;
        EXPECT_EQ(error, c.error);
    }
    // Should the pipe not have been read, the writer would wait for a reader for ever.
    int unblock = open((dir / "pipe.txt").c_str(), O_RDONLY | O_NONBLOCK);
    // The read end stays open until the writer is done, since closing it earlier could end the
    // write with SIGPIPE.
    writer.join();
    if (unblock >= 0) close(unblock);
}

TEST_F(ScriptRunnerTest, TextThatIsNotUtf8IsDumpedWithReplacementsAndKeptInTheStore) {
    app::App game(options);
    game.runtime().prefs().setString("Key\xc0\xaf", "\xed\xa0\x80");  // overlong, surrogate
    auto file = dir / "state.json";
    ASSERT_EQ(run(game, "type Ana\xff\nframes 1\ndump " + file.string() + "\n"), "");
    std::ifstream in(file);
    nlohmann::json d = nlohmann::json::parse(in);
    // Each bad byte gets its own replacement character: two for C0 AF in the key and three for ED
    // A0 80 in the value.
    EXPECT_EQ(d["prefs"]["Key\xef\xbf\xbd\xef\xbf\xbd"], "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
    bool typed = false;
    // Objects without a text give the empty default here, where plain indexing would not work on a
    // constant object that lacks the key.
    for (const auto& o : d["objects"]) typed = typed || o.value("text", "") == "Ana\xef\xbf\xbd";
    EXPECT_TRUE(typed);
    // Reads the live store and the live field after the dump, to show that the replacements were
    // made in the output alone.
    EXPECT_EQ(game.runtime().prefs().getString("Key\xc0\xaf"), "\xed\xa0\x80");
    EXPECT_EQ(game.runtime().findFirst<engine::TextInput>()->text, "Ana\xff");
}

TEST_F(ScriptRunnerTest, ALockedButtonIsNeverClicked) {
    app::App game(options);
    // The result is dropped on purpose: the line is expected to fail, and what counts here is that
    // nothing was clicked.
    run(game, "click LockedButton\n");
    // One more frame gives a click that was wrongly queued the chance to act before the counter is
    // read.
    game.runtime().frame(app::App::headlessFrame);
    EXPECT_EQ(game.runtime().prefs().getInt("DemoClicks"), 0);
}

TEST_F(ScriptRunnerTest, TypeFillsTheFirstActiveTextField) {
    app::App game(options);
    // The two blanks after the command do not reach the field, but the one inside the name does.
    ASSERT_EQ(run(game, "type  Ada Lovelace\n"), "");
    auto* field = game.runtime().findFirst<engine::TextInput>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text, "Ada Lovelace");
}

TEST_F(ScriptRunnerTest, DumpWritesTheWholeStateAsJson) {
    app::App game(options);
    // A value that looks like a number, to show that the dump keeps the stored type and does not
    // turn it into 7.
    game.runtime().prefs().setString("Name", "007");
    auto file = dir / "state.json";
    ASSERT_EQ(run(game, "frames 3\nclick DemoButton\ndump " + file.string() + "\n"), "");
    std::ifstream in(file);
    nlohmann::json d = nlohmann::json::parse(in);
    // Three frames from the first line and one from the click.
    EXPECT_EQ(d["frame"], 4);
    EXPECT_EQ(d["scene"]["name"], "Demo");
    EXPECT_EQ(d["scene"]["buildIndex"], 0);
    EXPECT_EQ(d["timeScale"], 1.0);
    EXPECT_EQ(d["volume"], 1.0);
    EXPECT_EQ(d["prefs"]["DemoClicks"], 1);
    EXPECT_EQ(d["prefs"]["Name"], "007");  // a string stays a string
    EXPECT_EQ(d["statics"]["Menu.LapsCheck"], 0);
    EXPECT_EQ(d["statics"]["GamePlay.RaceFinished"], false);

    // These point into `d`, so the document must stay unchanged while they are in use.
    const nlohmann::json* label = nullptr;
    const nlohmann::json* locked = nullptr;
    for (const auto& o : d["objects"]) {
        if (o["path"] == "DemoLabel") label = &o;
        if (o["path"] == "LockedButton") locked = &o;
    }
    // Stops the test before a missing object would be dereferenced below.
    ASSERT_TRUE(label && locked);
    EXPECT_EQ((*label)["text"], "Clicks: 1");
    EXPECT_EQ((*label)["active"], true);
    EXPECT_EQ((*label)["enabled"], true);
    EXPECT_EQ((*locked)["interactable"], false);
    EXPECT_EQ((*locked)["fill"], 1.0);
    EXPECT_EQ((*label)["position"].size(), 3u);
}

TEST_F(ScriptRunnerTest, ShutdownSavesTheStore) {
    {
        app::App game(options);
        run(game, "click DemoButton\n");
        // The result reports whether the save worked. The scope then ends the App before the store
        // is opened again, so the value read must come from disk.
        EXPECT_TRUE(game.shutdown());
    }
    engine::PreferenceStore reopened(dir / "prefs.sqlite");
    EXPECT_EQ(reopened.getInt("DemoClicks"), 1);
}

TEST_F(ScriptRunnerTest, TriggersRunInTheDemoScene) {
    app::App game(options);
    // Four seconds are 240 frames of simulation. At least one pass is asked for, as the exact
    // number would tie the test to the scene's timing.
    ASSERT_EQ(run(game, "wait 4\n"), "");
    EXPECT_GE(game.runtime().prefs().getInt("DemoGatePasses"), 1);
}

}  // namespace

// The browser runs a script's frames on its own animation frames and prints its dumps.
TEST_F(ScriptRunnerTest, FramesAndDumpsCanBeTakenElsewhere) {
    app::App game(options);
    app::ScriptRunner runner(game, nullptr);
    std::vector<long> asked;
    // The callback takes the place of running frames, so the runner just reports how many it
    // wants. With no wait callback set, `wait 1` arrives here as 60 frames.
    runner.setStep([&](long frames) { asked.push_back(frames); });
    std::vector<std::string> dumps;
    // Receives the dump's name and its whole text; parsing it shows that the text is complete
    // JSON. Returning true tells the runner that the dump was taken.
    runner.setDumpSink([&](const std::string& name, const std::string& text, std::string&) {
        dumps.push_back(name + (nlohmann::json::parse(text).contains("objects") ? " with objects" : ""));
        return true;
    });
    long before = game.runtime().time().frameCount;
    std::string error;
    ASSERT_TRUE(runner.runFile(write("frames 5\nwait 1\ndump here\n"), error)) << error;
    EXPECT_EQ(asked, (std::vector<long>{5, 60}));
    // The callback never advances the game, so any change in the count would mean that the runner
    // stepped it as well.
    EXPECT_EQ(game.runtime().time().frameCount, before) << "no frame ran where the script was read";
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0], "here with objects");
    EXPECT_FALSE(std::filesystem::exists("here")) << "the dump went to the sink, not to a file";
}

// A window runs a wait by its own clock; the frames between the lines still go to the step.
TEST_F(ScriptRunnerTest, AWaitGoesToTheWaitWhereOneIsGiven) {
    app::App game(options);
    app::ScriptRunner runner(game, nullptr);
    std::vector<long> asked;
    std::vector<double> waited;
    runner.setStep([&](long frames) { asked.push_back(frames); });
    runner.setWait([&](double seconds) { waited.push_back(seconds); });
    std::string error;
    ASSERT_TRUE(runner.runFile(write("frames 5\nwait 1.5\nwait 0\n"), error)) << error;
    // Without the wait callback, 1.5 seconds would have been asked for as 90 frames. Now the step
    // sees the 5 alone, and the seconds are handed over unrounded, including a wait of 0, which is
    // passed on and not skipped.
    EXPECT_EQ(asked, (std::vector<long>{5}));
    EXPECT_EQ(waited, (std::vector<double>{1.5, 0.0}));
}
