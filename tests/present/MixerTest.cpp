#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "present/Mixer.h"
#include "support/TestRuntime.h"

namespace {

float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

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

TEST(Mixer, KeepsLoopsGoingUntilTheirSourceStops) {
    present::Mixer m;
    m.setLoops({{1, "engine", 1.0f}});
    std::size_t length = present::synthesize("engine").size();
    mixFrames(m, static_cast<int>(length) + 100);  // past the end: it wraps around
    EXPECT_GT(peak(mixFrames(m, 2048)), 0.05f);
    m.setLoops({{1, "engine", 1.0f}});  // the same source again: still one voice
    EXPECT_EQ(m.voiceCount(), 1u);
    m.setLoops({});
    EXPECT_EQ(m.voiceCount(), 0u);
    EXPECT_EQ(peak(mixFrames(m, 512)), 0.0f);
}

TEST(Mixer, DropsTheOldestOneShotWhenFull) {
    present::Mixer m;
    m.setLoops({{5, "engine", 1.0f}});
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

}  // namespace
