/*
 * Runs the built executable through the shell, each time in a fresh temporary folder, and judges
 * it by exit status, stderr, dumped JSON and the preference store it leaves behind. Table rows
 * cover bad options, bad scripts and failing windows with one shared test body. The remaining
 * tests prepare a store or a script, run the game and read the results back. A store opened by a
 * test is closed before the game starts, since both use the same file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/PreferenceStore.h"
#include "support/TestRuntime.h"

using testing_support::TempDir;

// The game's own executable, run as a player would run it, on what a command line or a
// script can bring.
namespace {

struct Outcome {
    // Stays -1 when the run did not end by a normal exit, a value that no row expects.
    int status = -1;
    std::string errors;  // stderr
};

// Runs the game in `dir` with its data in dir/data; `environment` are `env` arguments.
Outcome runGame(const TempDir& dir, const std::string& environment, const std::string& arguments) {
    // Never waits for ever should a fault come back: `timeout` ends it with status 124.
    std::string command = "cd '" + dir.path().string() + "' && env " + environment + " timeout 60 '" +
                          DUSTLINE_BINARY + "' --data-dir data --assets '" + DUSTLINE_ASSETS + "' " +
                          arguments + " >/dev/null 2>errors.txt";
    // The command first changes into the temporary folder, so `data`, script.txt, errors.txt and
    // any dump named in a script are relative to it. std::system returns a wait status, which has
    // to be unpacked before it can be compared.
    int raw = std::system(command.c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::stringstream errors;
    errors << std::ifstream(dir / "errors.txt").rdbuf();
    r.errors = errors.str();
    return r;
}

// One row of the fault tables. `environment` and `arguments` go into the shell command unquoted,
// so one string can hold several words, such as `-u DISPLAY` followed by an assignment.
struct Start {
    const char* what;
    std::string environment;
    std::string arguments;
    std::string script;  // written to script.txt when not empty
    int status;
    std::string error;  // a part of stderr
};

// Lets the test framework print a failing row by its title instead of its raw bytes.
void PrintTo(const Start& c, std::ostream* out) { *out << c.what; }

class MainTest : public ::testing::TestWithParam<Start> {};

TEST_P(MainTest, RefusesWhatItCannotDoWithAReasonAndAFailingStatus) {
    const Start& c = GetParam();
    TempDir dir;
    if (!c.script.empty()) std::ofstream(dir / "script.txt") << c.script;
    Outcome r = runGame(dir, c.environment, c.arguments);
    EXPECT_EQ(r.status, c.status) << r.errors;
    EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
    // Matters most for the row with a line of 1048576 letters: the message must name the limit
    // without repeating the line.
    EXPECT_LT(r.errors.size(), 4096u) << "the error echoes its input";
}

// The file name is relative and must match the one the tests write, as the game runs inside the
// temporary folder.
const char* script = "--headless --script script.txt";

// Test names may hold just letters, digits and underscores, so "negative frames" becomes
// negative_frames. The cast is needed because isalnum is undefined for a negative char.
std::string caseName(const testing::TestParamInfo<Start>& p) {
    std::string n = p.param.what;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

// Numeric options that are out of range end with status 105; bad settings and bad scripts end with
// 2. The frame limit is 86400 seconds at 60 frames, 5184000. In script errors the number after the
// file is the line: /dev/zero is refused at 0, before any reading, while /proc/self/mem passes as
// a regular file and fails on its first read, at 1.
INSTANTIATE_TEST_SUITE_P(
    Faults, MainTest,
    testing::Values(
        Start{"frames beyond a day", "", "--headless --frames 999999999999999999999999", "", 105,
              "--frames: needs a whole number from 0 to 5184000 (a day of game time)"},
        Start{"negative frames", "", "--headless --frames -1", "", 105, "got '-1'"},
        Start{"a race seed of nought", "", "--headless --frames 1 --seed 0", "", 105,
              "--seed: needs a whole number from 1 to 2147483647, got '0'"},
        Start{"a race seed that is no number", "", "--headless --frames 1 --seed soon", "", 105,
              "--seed: needs a whole number from 1 to 2147483647, got 'soon'"},
        Start{"unknown setting", "", "--headless --frames 1 --set no.such.key=1", "", 2,
              "--set no.such.key: unknown"},
        Start{"flag setting of the wrong kind", "", "--headless --frames 1 --set ads.online=banana", "", 2,
              "--set ads.online: 'banana' is not true or false"},
        Start{"choice setting of the wrong kind", "", "--headless --frames 1 --set ads.outcome=banana", "", 2,
              "--set ads.outcome: 'banana' is not finished, skipped or failed"},
        Start{"endless wait", "", script, "wait 1e300\n", 2, "script.txt:1: wait: at most 86400 s"},
        Start{"endless frames", "", script, "frames 9223372036854775807\n", 2, "script.txt:1: frames needs"},
        Start{"unknown key", "", script, "frames 1\nkey down NoSuchKey\n", 2,
              "script.txt:2: key: unknown key"},
        Start{"release without a press", "", "--headless --demo --script script.txt", "release DemoButton\n",
              2, "script.txt:1: release DemoButton: the script has not pressed it"},
        Start{"a device as the script", "", "--headless --script /dev/zero", "", 2,
              "/dev/zero:0: is not a regular file or a pipe"},
        Start{"a script that cannot be read", "", "--headless --script /proc/self/mem", "", 2,
              "/proc/self/mem:1: cannot be read"},
        Start{"one enormous line", "", script, "frames 1\ntype " + std::string(1 << 20, 'x') + "\n", 2,
              "script.txt:2: line longer than 65536 bytes"}),
    caseName);

#ifdef DUSTLINE_HAS_WINDOW
// SDL loads and unloads display and sound modules of its own; what they keep reads as leaks
// of unknown origin in a sanitizer build, so the window runs check everything else.
#define WINDOW_ENV " ASAN_OPTIONS=detect_leaks=0 "

// Writing to /dev/full fails as on a full disk, with no need to fill one. The second row unsets
// every display variable, so the window has nowhere to open.
INSTANTIATE_TEST_SUITE_P(
    WindowFaults, MainTest,
    testing::Values(Start{"screenshot to a full disk", "SDL_VIDEODRIVER=offscreen", script,
                          "frames 2\nscreenshot /dev/full\n", 2,
                          "script.txt:2: screenshot failed: cannot write /dev/full: No space left on device"},
                    Start{"a window without a display",
                          "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " WINDOW_ENV, "--demo --frames 3",
                          "", 1, "Cannot open the window: no display"}),
    caseName);

TEST(Main, AFullScreenWindowKeepsItsWindowedSizeAndModeForTheNextStart) {
    TempDir dir;
    {
        std::filesystem::create_directories(dir / "data");
        engine::PreferenceStore store(dir / "data" / "prefs.sqlite");
        store.setInt("WindowWidth", 1000);
        store.setInt("WindowHeight", 600);
        store.setInt("WindowFullScreen", 1);
        ASSERT_TRUE(store.save());
    }
    Outcome r =
        runGame(dir, WINDOW_ENV "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", "--demo --frames 5");
    ASSERT_EQ(r.status, 0) << r.errors;
    // The run was full screen, so still finding 1000 x 600 shows that the screen's size did not
    // replace the windowed one.
    engine::PreferenceStore store(dir / "data" / "prefs.sqlite");
    EXPECT_EQ(store.getInt("WindowFullScreen"), 1);
    EXPECT_EQ(store.getInt("WindowWidth"), 1000);
    EXPECT_EQ(store.getInt("WindowHeight"), 600);
}

// A first start on a CPU rasteriser draws at low quality, where the frame rate holds; a
// quality the player has chosen is never overruled, and a headless run chooses nothing.
TEST(Main, AFirstStartOnASoftwareRasteriserChoosesLowQualityAndAChosenOneStays) {
    struct Row {
        const char* what;
        int stored;  // -1: none
        const char* arguments;
        int expected;  // -1: still none
    };
    for (const Row& row : {Row{"first start in a window", -1, "--demo --frames 3", 0},
                           Row{"a chosen high quality", 2, "--demo --frames 3", 2},
                           Row{"a chosen medium quality", 1, "--demo --frames 3", 1},
                           Row{"first start without a window", -1, "--headless --demo --frames 3", -1}}) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        {
            std::filesystem::create_directories(dir / "data");
            engine::PreferenceStore store(dir / "data" / "prefs.sqlite");
            // For -1 the store file exists but lacks the key, which is what the game is to take as
            // a first start.
            if (row.stored >= 0) store.setInt("GraphicsQuality", row.stored);
            ASSERT_TRUE(store.save());
        }
        // LIBGL_ALWAYS_SOFTWARE makes Mesa draw on the CPU, so the outcome does not depend on the
        // machine's graphics card.
        Outcome r =
            runGame(dir, WINDOW_ENV "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1",
                    row.arguments);
        ASSERT_EQ(r.status, 0) << r.errors;
        engine::PreferenceStore store(dir / "data" / "prefs.sqlite");
        // has() tells a missing key from a stored 0, which is the low quality expected in the
        // first row.
        ASSERT_EQ(store.has("GraphicsQuality"), row.expected >= 0);
        if (row.expected >= 0) {
            EXPECT_EQ(store.getInt("GraphicsQuality"), row.expected);
        }
    }
}

TEST(Main, TheWindowStopsAfterItsFrames) {
    TempDir dir;
    // A window that ignored its frame limit would be ended by the timeout with status 124 and fail
    // here.
    Outcome r =
        runGame(dir, WINDOW_ENV "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", "--demo --frames 3");
    EXPECT_EQ(r.status, 0) << r.errors;
}
#endif

TEST(Main, FpsShowsTheFrameRate) {
    TempDir dir;
    // The name is entered after 40 frames to get past the first screen's input, and 40 more give
    // the counter time to show a rate before the dump.
    std::ofstream(dir / "script.txt") << "frames 40\ntype Ana\nclick GetInput\nframes 40\ndump state.json\n";
    Outcome r = runGame(dir, "", "--headless --fps --script script.txt");
    ASSERT_EQ(r.status, 0) << r.errors;
    nlohmann::json d = nlohmann::json::parse(std::ifstream(dir / "state.json"));
    int counters = 0;
    for (const auto& o : d["objects"])
        if (o["name"] == "FpsCounter") {
            ++counters;
            EXPECT_EQ(o["text"], "60 fps") << "headless frames are 1/60 s long";
            EXPECT_TRUE(o["active"]);
        }
    // Catches a second counter, and also a dump with none, in which case the checks in the loop
    // never ran.
    EXPECT_EQ(counters, 1);
}

TEST(Main, TheRaceSeedFromTheCommandLineHoldsUntilAScriptLineSetsAnother) {
    TempDir dir;
    // The first dump shows the seed from the command line and the second follows the script's own
    // line with no frame between them, so the new seed has to take effect at once.
    std::ofstream(dir / "script.txt") << "frames 1\ndump first.json\nseed 31337\ndump then.json\n";
    // The conversion is needed because two character pointers cannot be added.
    Outcome r = runGame(dir, "", "--seed 2027 " + std::string(script));
    ASSERT_EQ(r.status, 0) << r.errors;
    auto seedIn = [&](const char* file) {
        std::ifstream in(dir / file);
        return nlohmann::json::parse(in)["statics"]["Race.seed"];
    };
    EXPECT_EQ(seedIn("first.json"), 2027);
    EXPECT_EQ(seedIn("then.json"), 31337);
}

TEST(Main, ANameThatIsNotUtf8IsDumpedWithReplacementsAndKeptInTheStore) {
    TempDir dir;
    // The byte FF cannot occur anywhere in UTF-8, so this name is certain to be invalid.
    std::ofstream(dir / "script.txt")
        << "frames 5\ntype Ana\xff\nclick GetInput\nframes 2\ndump state.json\n";
    Outcome r = runGame(dir, "", script);
    ASSERT_EQ(r.status, 0) << r.errors;
    std::ifstream in(dir / "state.json");
    nlohmann::json d = nlohmann::json::parse(in);
    // EF BF BD is U+FFFD, the replacement character, here standing for the single bad byte. Only
    // the dump is changed; the store must give back the original byte.
    EXPECT_EQ(d["prefs"]["Name"], "Ana\xef\xbf\xbd");
    engine::PreferenceStore store(dir / "data" / "prefs.sqlite");
    EXPECT_EQ(store.getString("Name"), "Ana\xff");
}

}  // namespace
