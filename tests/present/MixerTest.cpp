/*
 * Pulls blocks of sound from present::Mixer and judges them by peak, RMS level and strongest
 * frequency. Clips are synthesised as one sample per frame and mixed into interleaved stereo. The
 * first tests set voices, loops, engines and volumes on a mixer directly; the later ones go
 * through feedMixer, which carries a runtime's requests, sources and volumes into a mixer. Mixing
 * moves the voices on, so the order of calls matters, and comparisons of two settings use a mixer
 * for each side so that both hear the sound from its start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Render.h"
#include "engine/SceneObject.h"
#include "frontend/SettingsMenu.h"
#include "present/Mixer.h"
#include "scenes/GameScenesFixture.h"
#include "state/Options.h"
#include "state/Scenes.h"
#include "support/TestRuntime.h"

namespace {

float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

// The buffer holds two floats per frame and starts at 99, far outside the range of sound, so a
// sample that mix leaves unwritten shows up as a huge peak. Each call goes on from where the last
// one stopped.
std::vector<float> mixFrames(present::Mixer& m, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames), 99.0f);
    m.mix(out.data(), frames);
    return out;
}

TEST(Mixer, SynthesisesEveryClipTheSameWayEachTime) {
    for (const char* id : {"click", "coin", "countdown", "go", "engine", "nitro", "crowd", "finish",
                           "btnclicksound", "Thuglife", "whatever-7"}) {
        SCOPED_TRACE(id);
        std::vector<float> a = present::synthesize(id);
        ASSERT_FALSE(a.empty());
        EXPECT_LT(a.size(), static_cast<std::size_t>(3 * present::sampleRate));
        EXPECT_GT(peak(a), 0.05f);
        EXPECT_LE(peak(a), 1.0f);
        // Compared bit for bit, so a clip may not depend on state carried over from an earlier
        // call. Other tests rely on this when they synthesise a clip again to learn its length or
        // samples.
        EXPECT_EQ(a, present::synthesize(id));
    }
    EXPECT_NE(present::synthesize("coin"), present::synthesize("click"));
}

TEST(Mixer, PlaysAOneShotOnceAndThenFallsSilent) {
    present::Mixer m;
    m.play("coin", 1.0f);
    std::vector<float> first = mixFrames(m, 2048);
    EXPECT_GT(peak(first), 0.05f);
    for (std::size_t i = 0; i < first.size(); i += 2) ASSERT_EQ(first[i], first[i + 1]);  // both channels
    // A clip has one sample per frame, so its size is also its length in frames. Mixing that many
    // after the 2048 already heard is sure to pass its end.
    std::size_t length = present::synthesize("coin").size();
    mixFrames(m, static_cast<int>(length));
    EXPECT_EQ(m.voiceCount(), 0u);
    EXPECT_EQ(peak(mixFrames(m, 1024)), 0.0f);
}

TEST(Mixer, GlobalVolumeScalesAndZeroMutes) {
    present::Mixer loud, quiet, muted;
    for (present::Mixer* m : {&loud, &quiet, &muted}) m->play("click", 1.0f);
    quiet.setVolume(0.5f);
    muted.setVolume(0.0f);
    float full = peak(mixFrames(loud, 512));
    EXPECT_NEAR(peak(mixFrames(quiet, 512)), 0.5f * full, 1e-4f);
    std::vector<float> silent = mixFrames(muted, 512);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float x) { return x == 0.0f; }));
}

// Channel 0 is the left, 1 the right and 2, the default, both together. Only the samples counted
// divide the sum, and an empty block gives 0 instead of a division by zero.
float rms(const std::vector<float>& s, std::size_t channel = 2) {
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (channel == 2 || i % 2 == channel) sum += s[i] * s[i], ++n;
    return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
}

// The strongest frequency of the left channel between lo and hi Hz, in 1 Hz steps.
float dominantHz(const std::vector<float>& stereo, float lo, float hi) {
    // Starting below zero lets the first frequency win even in silence, where the power is 0, so a
    // silent block returns lo.
    float best = lo, strongest = -1.0f;
    for (float hz = lo; hz <= hi; hz += 1.0f) {
        // The Goertzel recurrence: one multiplication per sample and two remembered values give
        // the strength of a single frequency, without a whole Fourier transform.
        double c = 2.0 * std::cos(2.0 * M_PI * hz / present::sampleRate), s1 = 0.0, s2 = 0.0;
        for (std::size_t i = 0; i < stereo.size(); i += 2) {
            double s0 = stereo[i] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        // The squared magnitude at hz. It is not divided by the block's length, as every frequency
        // is measured over the same samples and only their order counts.
        float power = static_cast<float>(s1 * s1 + s2 * s2 - c * s1 * s2);
        if (power > strongest) strongest = power, best = hz;
    }
    return best;
}

TEST(Mixer, TheRacesMuteSilencesTheEffectsBusAndLeavesMusicAndButtons) {
    // The race's volume multiplies the effects bus alone. Music at race volume 0.5 and bus volume
    // 0.25 is therefore expected at 0.25, not 0.125, while effects at race volume 0 are silent
    // even with their bus at 1.
    struct Case {
        engine::Bus bus;
        float raceVolume, busVolume;
        float share;  // of the level at full volume
    };
    const Case cases[] = {
        {engine::Bus::Effects, 0.0f, 1.0f, 0.0f}, {engine::Bus::Ui, 0.0f, 1.0f, 1.0f},
        {engine::Bus::Music, 0.0f, 1.0f, 1.0f},   {engine::Bus::Effects, 1.0f, 0.5f, 0.5f},
        {engine::Bus::Ui, 1.0f, 0.0f, 0.0f},      {engine::Bus::Music, 0.5f, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.bus));
        present::Mixer full, m;
        full.play("click", 1.0f, c.bus);
        m.play("click", 1.0f, c.bus);
        m.setVolume(c.raceVolume);
        // Indexed by the bus's enum value and then passed on by position, so the order of
        // setBusVolumes' arguments has to match the order of engine::Bus.
        float volumes[3] = {1.0f, 1.0f, 1.0f};
        volumes[static_cast<int>(c.bus)] = c.busVolume;
        m.setBusVolumes(volumes[0], volumes[1], volumes[2]);
        EXPECT_NEAR(peak(mixFrames(m, 512)), c.share * peak(mixFrames(full, 512)), 1e-4f);
    }
}

TEST(Mixer, AnEngineSoundsLouderAndHigherAsItRevs) {
    // Every call starts from a new mixer and throws away the first 4096 frames, so the half second
    // returned holds the steady sound and can be compared exactly between calls.
    auto listen = [](float rpm, float load) {
        present::Mixer m;
        present::EngineVoice v;
        v.key = 1;
        v.rpm = rpm;
        v.load = load;
        m.setEngines({v});
        mixFrames(m, 4096);  // settled
        return mixFrames(m, present::sampleRate / 2);
    };
    std::vector<float> idle = listen(0.0f, 0.0f), revving = listen(0.9f, 1.0f);
    EXPECT_GT(rms(idle), 0.01f) << "it idles";
    EXPECT_GT(rms(revving), 1.5f * rms(idle));
    float idleHz = dominantHz(idle, 15.0f, 400.0f), revHz = dominantHz(revving, 15.0f, 400.0f);
    EXPECT_GT(revHz, 3.0f * idleHz) << idleHz;
    EXPECT_EQ(idle, listen(0.0f, 0.0f)) << "the same every time";
}

// Sample by sample the end of a piece leads into its start as any two neighbours do.
TEST(Mixer, MusicLoopsWithoutASeam) {
    for (const char* id : {"music.menu", "music.race0", "music.race3"}) {
        SCOPED_TRACE(id);
        std::vector<float> s = present::synthesize(id);
        // Must be an ASSERT: the code below reads the first and last samples and cuts 4410 from
        // both ends, which would be out of range on an empty or very short track.
        ASSERT_GT(s.size(), static_cast<std::size_t>(10 * present::sampleRate));
        // The largest jump between neighbours inside the track is the yardstick for the jump from
        // its last sample back to its first.
        float biggestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), biggestStep);
        // no gap of silence at either end
        std::vector<float> head(s.begin(), s.begin() + 4410), tail(s.end() - 4410, s.end());
        EXPECT_GT(rms(head), 0.01f);
        EXPECT_GT(rms(tail), 0.01f);
    }
    EXPECT_NE(present::synthesize("music.menu"), present::synthesize("music.race0"));
}

// The frame loop never waits for a track to be written: asked for, the loop is missing
// until the composer's thread is done, and sounds from the track's start at the next feed.
TEST(Mixer, AMusicLoopSoundsOnceItsTrackIsComposedOffTheFrameLoop) {
    const std::vector<present::Mixer::Loop> loops = {{7, "music.race3", 1.0f, engine::Bus::Music}};
    present::Mixer m;
    m.setLoops(loops);
    m.setLoops(loops);  // asked again while it is being written
    // Waits for the composer's thread but starts no voice; that takes another setLoops, as the
    // counts of 0 and then 1 show.
    m.finishMusic();
    EXPECT_EQ(m.voiceCount(), 0u) << "composed while the frame waited";
    m.setLoops(loops);
    ASSERT_EQ(m.voiceCount(), 1u);
    std::vector<float> track = present::synthesize("music.race3");
    std::vector<float> out = mixFrames(m, 4096);
    // The gain is taken at the loudest sample, where rounding matters least and the division is
    // far from zero. One gain then has to fit all 4096 frames, which rules out a late start or a
    // fade-in.
    std::size_t loudest = 0;
    for (std::size_t i = 0; i < 4096; ++i)
        if (std::abs(track[i]) > std::abs(track[loudest])) loudest = i;
    ASSERT_GT(std::abs(track[loudest]), 0.01f);
    float gain = out[2 * loudest] / track[loudest];
    EXPECT_GT(gain, 0.0f);
    for (std::size_t i = 0; i < 4096; ++i) ASSERT_NEAR(out[2 * i], gain * track[i], 1e-5f) << i;

    present::Mixer leaving;  // closed while its track is being written
    leaving.setLoops({{1, "Music.Menu", 1.0f, engine::Bus::Music}});
}

TEST(Mixer, KeepsLoopsGoingUntilTheirSourceStops) {
    present::Mixer m;
    m.setLoops({{1, "engine", 1.0f, engine::Bus::Effects}});
    std::size_t length = present::synthesize("engine").size();
    mixFrames(m, static_cast<int>(length) + 100);  // past the end: it wraps around
    EXPECT_GT(peak(mixFrames(m, 2048)), 0.05f);
    m.setLoops({{1, "engine", 1.0f, engine::Bus::Effects}});  // the same source again: still one voice
    EXPECT_EQ(m.voiceCount(), 1u);
    // The list passed is the whole set of loops wanted, not an addition: a key left out of it
    // stops its voice at once.
    m.setLoops({});
    EXPECT_EQ(m.voiceCount(), 0u);
    EXPECT_EQ(peak(mixFrames(m, 512)), 0.0f);
}

TEST(Mixer, DropsTheOldestOneShotWhenFull) {
    present::Mixer m;
    m.setLoops({{5, "engine", 1.0f, engine::Bus::Effects}});
    // With the loop, 11 more voices are asked for than fit. The count has to stop at maxVoices,
    // and the sum of so many voices must still stay within -1 to 1.
    for (std::size_t i = 0; i < present::Mixer::maxVoices + 10; ++i) m.play("crowd", 1.0f);
    EXPECT_EQ(m.voiceCount(), present::Mixer::maxVoices);
    std::vector<float> out = mixFrames(m, 256);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x >= -1.0f && x <= 1.0f; }));
}

class MixerFeed : public testing_support::RuntimeTest {};

TEST_F(MixerFeed, TakesRequestsAndLoopsOfActiveEnabledSources) {
    engine::SoundSource* looping = nullptr;
    engine::SceneObject* holder = nullptr;
    int index = addScene("s", [&](engine::Scene& s) {
        holder = &s.create("engine");
        looping = &holder->add<engine::SoundSource>();
        looping->clip = "engine";
        looping->loop = true;
        auto& oneShot = s.create("quiet").add<engine::SoundSource>();
        oneShot.clip = "idle";  // not looping: silent until asked
    });
    load(index);
    frames(1);
    present::Mixer m;
    runtime.audio().play("coin", 1.0f);
    present::feedMixer(runtime, m);
    // The coin and the looping engine; the source that does not loop adds no voice. Nothing is
    // mixed before the last check, so the coin is still waiting and accounts for the one voice
    // left each time the loop is dropped.
    EXPECT_EQ(m.voiceCount(), 2u);
    EXPECT_TRUE(runtime.audio().takeRequests().empty());

    looping->setEnabled(false);
    present::feedMixer(runtime, m);
    EXPECT_EQ(m.voiceCount(), 1u);
    looping->setEnabled(true);
    holder->setActive(false);
    present::feedMixer(runtime, m);
    EXPECT_EQ(m.voiceCount(), 1u);

    runtime.audio().volume = 0.0f;
    present::feedMixer(runtime, m);
    std::vector<float> out = mixFrames(m, 512);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));
}

TEST_F(MixerFeed, ThePlayersVolumeScalesTheGamesAndABackgroundWindowIsSilent) {
    load(addScene("s", [](engine::Scene&) {}));
    struct Case {
        float game, master;
        bool focused;
        float share;  // of the full peak
    };
    const Case cases[] = {
        {1.0f, 1.0f, true, 1.0f}, {1.0f, 0.5f, true, 0.5f},  {0.5f, 0.5f, true, 0.25f},
        {1.0f, 0.0f, true, 0.0f}, {1.0f, 1.0f, false, 0.0f},
    };
    // Taken from the first case, which therefore has to be the one at full volume. The check after
    // the loop is needed because with no sound at all every comparison would be 0 against 0.
    float full = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        present::Mixer m;
        runtime.audio().volume = c.game;
        runtime.audio().master = c.master;
        runtime.platform().windowFocused = c.focused;
        runtime.audio().play("click", 1.0f);
        present::feedMixer(runtime, m);
        float p = peak(mixFrames(m, 512));
        if (full == 0.0f) full = p;
        EXPECT_NEAR(p, c.share * full, 1e-4f);
    }
    EXPECT_GT(full, 0.0f);
}

// The camera is the ear: an engine to its right is louder on the right, a far one quieter,
// and the bus volumes come from the store.
TEST_F(MixerFeed, HearsEnginesFromTheCameraAndTheStoresVolumes) {
    engine::SceneObject* truck = nullptr;
    load(addScene("s", [&](engine::Scene& s) {
        s.create("Camera").add<engine::Camera>();
        truck = &s.create("Truck");
        truck->add<engine::EngineSound>().rpm = 0.5f;
    }));
    frames(1);
    // Places the truck first and then feeds a new mixer once, so nothing of an earlier position
    // lingers. The first 4096 frames are dropped to let the engine settle.
    auto heard = [&](engine::Vec3 at) {
        truck->setPosition(at);
        present::Mixer m;
        present::feedMixer(runtime, m);
        mixFrames(m, 4096);
        return mixFrames(m, 8192);
    };
    std::vector<float> right = heard({10.0f, 0.0f, 0.0f});
    EXPECT_GT(rms(right, 1), 2.0f * rms(right, 0));
    std::vector<float> near = heard({0.0f, 0.0f, 5.0f}), far = heard({0.0f, 0.0f, 80.0f});
    EXPECT_GT(rms(near), 4.0f * rms(far));
    EXPECT_EQ(rms(heard({0.0f, 0.0f, 500.0f})), 0.0f) << "out of hearing";
    // Only the store is changed here; the next feed has to read it, as heard makes a new mixer and
    // feeds it.
    runtime.prefs().setInt("EffectsVolume", 0);
    EXPECT_EQ(rms(heard({0.0f, 0.0f, 5.0f})), 0.0f);
}

// The settings screen of the main menu, each volume row clicked once (from 100% round to
// 0%, then to 10%), heard on each bus at the next feed.
class SettingsVolumes : public testing_support::GameScenesTest {};

TEST_F(SettingsVolumes, EachVolumeOnTheSettingsScreenReachesItsBusAtOnce) {
    namespace opt = state::options;
    runtime.prefs().setInt(state::keys::User, 1);
    load(state::scenes::menu);
    frames(2);
    runtime.findByName("SettingsButton")->get<engine::Button>()->click();
    frames(1);
    struct Case {
        const char* key;
        bool effects, ui, music;  // which buses it turns
    };
    const Case cases[] = {
        {opt::MasterVolume, true, true, true},
        {opt::MusicVolume, false, false, true},
        {opt::EffectsVolume, true, false, false},
        {opt::UiVolume, false, true, false},
    };
    const auto& rows = frontend::settingRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The row's place in settingRows also names its widget, the third row being "setting2", so
        // the search gives the position as well as the key.
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const auto& r) { return std::string(r.key) == c.key; });
        ASSERT_NE(row, rows.end()) << "a row for it";
        auto* value = runtime.findByName("setting" + std::to_string(row - rows.begin()));
        ASSERT_NE(value, nullptr);
        // The order matters, as each pass clicks once and goes on from the value the last one
        // left.
        for (float share : {0.0f, 0.1f}) {
            value->get<engine::Button>()->click();
            frames(1);
            EXPECT_EQ(runtime.prefs().getInt(c.key), static_cast<int>(share * 100.0f + 0.5f));
            runtime.audio().takeRequests();  // the click's own sound
            const bool turned[3] = {c.effects, c.ui, c.music};
            for (engine::Bus bus : {engine::Bus::Effects, engine::Bus::Ui, engine::Bus::Music}) {
                present::Mixer full, m;
                // Fed first for the volumes, then emptied of loops and engines, so that the click
                // played below is all that sounds. The other mixer is never fed and gives the
                // level at full volume.
                present::feedMixer(runtime, m);
                m.setLoops({});  // the menu's music and the truck on show
                m.setEngines({});
                full.play("click", 1.0f, bus);
                m.play("click", 1.0f, bus);
                // With MusicVolume at 10%, the music bus is expected at 0.1 of the full peak and
                // the other two at 1; MasterVolume lowers all three.
                float expected = turned[static_cast<int>(bus)] ? share : 1.0f;
                EXPECT_NEAR(peak(mixFrames(m, 512)), expected * peak(mixFrames(full, 512)), 1e-4f)
                    << "bus " << static_cast<int>(bus);
            }
        }
        // Back to the default before the next row. Otherwise MasterVolume would stay at 10% and
        // lower the buses that the later rows expect at full level.
        runtime.prefs().deleteKey(c.key);
        opt::apply(runtime);
    }
}

}  // namespace
