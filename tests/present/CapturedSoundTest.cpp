#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "support/TestRuntime.h"

// The game in its window under Xvfb with SDL's disk audio driver, which writes the mix to
// a file at the pace of a sound card: what a player would hear, read back as numbers.
namespace {

using testing_support::TempDir;

constexpr int rate = 44100;

struct Capture {
    int status = -1;
    std::string errors;
    std::vector<float> mono;  // left and right averaged
    nlohmann::json dump;      // the script's last `dump state.json`

    float seconds() const { return static_cast<float>(mono.size()) / rate; }
    std::size_t at(float s) const {
        return std::min(mono.size(), static_cast<std::size_t>(std::max(0.0f, s) * rate));
    }

    float rms(float from, float to) const {
        std::size_t a = at(from), b = at(to);
        double sum = 0.0;
        for (std::size_t i = a; i < b; ++i) sum += mono[i] * mono[i];
        return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
    }
    // Strength of one frequency over a stretch (Goertzel), as an amplitude.
    float tone(float hz, float from, float to) const {
        std::size_t a = at(from), b = at(to);
        if (b <= a) return 0.0f;
        double w = 2.0 * M_PI * hz / rate, c = 2.0 * std::cos(w), s1 = 0.0, s2 = 0.0;
        for (std::size_t i = a; i < b; ++i) {
            double s0 = mono[i] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        return static_cast<float>(2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(b - a));
    }
    // The strongest frequency between lo and hi, in 1 Hz steps.
    float dominant(float lo, float hi, float from, float to) const {
        float best = lo, strongest = -1.0f;
        for (float hz = lo; hz <= hi; hz += 1.0f)
            if (float t = tone(hz, from, to); t > strongest) strongest = t, best = hz;
        return best;
    }
};

// Runs the game with `script` in a window with the disk audio driver; `prefs` go into its
// store first.
Capture play(const TempDir& dir, const std::string& script,
             const std::vector<std::pair<std::string, int>>& ints,
             const std::vector<std::pair<std::string, std::string>>& strings = {},
             const std::string& assets = DUSTLINE_ASSETS, int maxFps = 60) {
    std::filesystem::create_directories(dir / "data");
    {
        engine::PreferenceStore store(dir / "data" / "prefs.sqlite");
        for (const auto& [k, v] : ints) store.setInt(k, v);
        for (const auto& [k, v] : strings) store.setString(k, v);
        EXPECT_TRUE(store.save());
    }
    std::ofstream(dir / "script.txt") << script << "dump state.json\n";
    std::string command = "cd '" + dir.path().string() +
                          "' && timeout 300 xvfb-run -a -s '-screen 0 1280x720x24' env SDL_AUDIODRIVER=disk "
                          "SDL_DISKAUDIOFILE=sound.raw ASAN_OPTIONS=detect_leaks=0 '" DUSTLINE_BINARY
                          "' --data-dir data --assets '" +
                          assets + "' --max-fps " + std::to_string(maxFps) +
                          " --script script.txt >/dev/null 2>errors.txt";
    int raw = std::system(command.c_str());
    Capture c;
    c.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream errors(dir / "errors.txt");
    c.errors.assign(std::istreambuf_iterator<char>(errors), {});
    std::ifstream in(dir / "sound.raw", std::ios::binary);
    std::vector<float> stereo;
    float frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
        c.mono.push_back(0.5f * (frame[0] + frame[1]));
    std::ifstream state(dir / "state.json");
    if (state) c.dump = nlohmann::json::parse(state, nullptr, false);
    return c;
}

// Times (s) from `from` on at which `hz` starts to sound: a 50 ms window moved 10 ms at a
// time, so an interval between two onsets is not off by a whole window's step.
std::vector<float> onsets(const Capture& c, float hz, float level, float from = 0.0f) {
    std::vector<float> out;
    bool on = false;
    for (int step = 0;; ++step) {
        float t = from + 0.01f * static_cast<float>(step);
        if (t + 0.05f >= c.seconds()) break;
        bool now = c.tone(hz, t, t + 0.05f) > level;
        if (now && !on) out.push_back(t);
        on = now;
    }
    return out;
}

const char* toTheTutorial =
    "frames 30\ntype Ana\nclick GetInput\nclick PlayButton\nclick nextbtn\nclick nextlevel\nwait 3.2\n";

TEST(CapturedSound, TheMenuPlaysItsMusic) {
    TempDir dir;
    Capture c = play(dir, "wait 5\n", {});
    ASSERT_EQ(c.status, 0) << c.errors;
    ASSERT_GT(c.seconds(), 4.0f) << "the device wrote the mix";
    // music throughout, with its beat: the loudness changes from one tenth of a second to the next
    float quietest = 1.0f, loudest = 0.0f;
    for (float t = 1.0f; t < 4.0f; t += 0.1f) {
        float r = c.rms(t, t + 0.1f);
        quietest = std::min(quietest, r);
        loudest = std::max(loudest, r);
    }
    EXPECT_GT(quietest, 0.01f) << "never silent";
    EXPECT_GT(loudest, 1.5f * quietest) << "it has a beat";
}

TEST(CapturedSound, TheCountdownBeepsEachSecondAndTheEngineRisesWithTheTrucksSpeed) {
    TempDir dir;
    // the music is turned off in the store, so the engine is heard alone
    Capture c =
        play(dir, std::string(toTheTutorial) + "wait 5.5\nkey down Up\nwait 9\n", {{"MusicVolume", 0}});
    ASSERT_EQ(c.status, 0) << c.errors;
    std::vector<float> beeps = onsets(c, 660.0f, 0.05f);
    ASSERT_EQ(beeps.size(), 3u);
    // (the menu's buttons sound before)
    std::vector<float> go = onsets(c, 990.0f, 0.05f, beeps[0]);
    ASSERT_EQ(go.size(), 1u);
    EXPECT_NEAR(beeps[1] - beeps[0], 1.0f, 0.1f);
    EXPECT_NEAR(beeps[2] - beeps[1], 1.0f, 0.1f);
    EXPECT_NEAR(go[0] - beeps[2], 1.0f, 0.1f);

    // at rest before the countdown's numbers, then at speed at the end
    float idleFrom = beeps[0] - 1.2f, idleTo = beeps[0] - 0.2f;
    float fastFrom = c.seconds() - 2.0f, fastTo = c.seconds() - 0.5f;
    float idleHz = c.dominant(15.0f, 400.0f, idleFrom, idleTo),
          fastHz = c.dominant(15.0f, 400.0f, fastFrom, fastTo);
    float idleLevel = c.rms(idleFrom, idleTo), fastLevel = c.rms(fastFrom, fastTo);
    EXPECT_GT(idleLevel, 0.005f) << "the engine idles";
    EXPECT_GT(fastLevel, 1.5f * idleLevel);
    EXPECT_GT(fastHz, 2.0f * idleHz) << idleHz << " Hz at rest";
}

TEST(CapturedSound, TheResultsJingleIsHeardAfterTheRacesMute) {
    TempDir dir;
    // past the tutorial; against the slowest drivers there are, on dice that keep them out of
    // its way, the autopilot wins the first level at any frame rate. A minute and more of
    // racing in the window: at 30 frames a second it leaves half the cores to the rest of
    // the suite, and the sound device keeps its own pace.
    const std::filesystem::path assets = dir / "assets", track = assets / "tracks" / "level1.json";
    std::filesystem::copy(DUSTLINE_ASSETS, assets, std::filesystem::copy_options::recursive);
    nlohmann::json level = nlohmann::json::parse(std::ifstream(track));
    for (auto& opponent : level["opponents"]) opponent["skill"] = 0.3;
    std::ofstream(track) << level.dump(1);
    Capture c = play(dir,
                     "frames 30\nseed 1\nclick PlayButton\nclick nextbtn\nclick nextlevel\nwait "
                     "3.2\nautodrive on\nwait 70\n",
                     {{"T", 1}, {"User", 1}, {"Coins", 1000}}, {{"Name", "Ana"}, {"Difficulty", "easy"}},
                     assets.string(), 30);
    ASSERT_EQ(c.status, 0) << c.errors;
    ASSERT_TRUE(c.dump.is_object());
    ASSERT_EQ(c.dump["volume"], 0.0) << "the race muted itself after counting the coins";
    ASSERT_GT(c.dump["prefs"]["Coins"].get<int>(), 1000) << "a paid finish";
    // The mute: from there on no engine is heard (nothing below 200 Hz) to the end.
    float mute = -1.0f;
    for (float t = c.seconds() - 0.5f; t > 10.0f; t -= 0.25f) {
        float low = c.tone(c.dominant(20.0f, 200.0f, t, t + 0.25f), t, t + 0.25f);
        if (low > 0.01f) {
            mute = t + 0.25f;
            break;
        }
    }
    ASSERT_GT(mute, 20.0f) << "the race was heard, then fell silent";
    // then the jingle: its notes, far above what lies between them
    const float notes[] = {261.63f, 329.63f, 392.0f, 523.25f, 659.25f, 783.99f};
    float heard = 0.0f;
    for (float hz : notes) heard += c.tone(hz, mute, mute + 1.5f);
    float between = c.tone(300.0f, mute, mute + 1.5f) + c.tone(450.0f, mute, mute + 1.5f);
    EXPECT_GT(c.rms(mute, mute + 1.0f), 0.01f);
    EXPECT_GT(heard, 5.0f * between);
}

}  // namespace
