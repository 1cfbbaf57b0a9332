#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "HeadlessGame.h"
#include "present/Mixer.h"
#include "state/Scenes.h"

// What the audio thread does for one 60 fps frame of sound (735 samples) in a full race:
// five engines (one skidding, one on nitro), the race music, a crowd and a few one-shots.
static void MixOneFrameOfARace(benchmark::State& state) {
    present::Mixer mixer;
    std::vector<present::EngineVoice> engines;
    for (int i = 0; i < 5; ++i) {
        present::EngineVoice v;
        v.key = static_cast<std::uint64_t>(i + 1);
        v.rpm = 0.2f * static_cast<float>(i);
        v.load = 1.0f;
        v.gain = 0.5f / static_cast<float>(i + 1);
        v.skid = i == 1 ? 0.6f : 0.0f;
        v.boost = i == 2 ? 1.0f : 0.0f;
        engines.push_back(v);
    }
    mixer.setEngines(engines);
    const std::vector<present::Mixer::Loop> loops = {{100, "music.race1", 1.0f, engine::Bus::Music},
                                                     {101, "crowd", 0.5f, engine::Bus::Effects}};
    mixer.setLoops(loops);
    mixer.finishMusic();  // the track comes from the composer's thread
    mixer.setLoops(loops);
    if (mixer.voiceCount() != 7) state.SkipWithError("the race's loops are not all sounding");
    std::vector<float> out(2 * 735);
    int n = 0;
    for (auto _ : state) {
        if (++n % 20 == 0)
            for (const char* clip : {"impact", "coin", "click"}) mixer.play(clip, 0.5f);
        mixer.mix(out.data(), 735);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(MixOneFrameOfARace);

// The frame loop's side: handing five engines' new figures to the mixer.
static void HandTheEnginesOver(benchmark::State& state) {
    present::Mixer mixer;
    std::vector<present::EngineVoice> engines(5);
    for (std::size_t i = 0; i < engines.size(); ++i) engines[i].key = i + 1;
    for (auto _ : state) {
        for (auto& e : engines) e.rpm = e.rpm > 0.9f ? 0.0f : e.rpm + 0.01f;
        mixer.setEngines(engines);
    }
}
BENCHMARK(HandTheEnginesOver);

// Composing a track happens once, on the composer's thread, the first time a scene asks for
// it.
static void ComposeARaceTrack(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(present::synthesize("music.race2"));
}
BENCHMARK(ComposeARaceTrack)->Unit(benchmark::kMillisecond);

// Both sides for one frame of the first level in full swing (five trucks on their way, the
// race music, the crowd at the stands): the frame loop's feed, which looks through the scene
// for the sound sources and places the engines, then the audio thread's mix of that frame.
static void FeedAndMixAFrameOfALevel(benchmark::State& st) {
    const app::AppOptions options = bench::headlessGame();
    {
        app::App game(options);
        engine::Runtime& rt = game.runtime();
        rt.loadScene(state::scenes::firstLevel);
        present::Mixer mixer;
        for (int i = 0; i < 8 * 60; ++i) rt.frame(app::App::headlessFrame);  // past the countdown
        present::feedMixer(rt, mixer);
        mixer.finishMusic();
        std::vector<float> out(2 * 735);
        for (auto _ : st) {
            st.PauseTiming();
            rt.frame(app::App::headlessFrame);
            st.ResumeTiming();
            present::feedMixer(rt, mixer);
            mixer.mix(out.data(), 735);
            benchmark::DoNotOptimize(out.data());
        }
        st.counters["voices"] = static_cast<double>(mixer.voiceCount());
    }
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(FeedAndMixAFrameOfALevel)->Unit(benchmark::kMicrosecond)->Iterations(600);

BENCHMARK_MAIN();
