// A whole headless race on each level, from its scene load to the moment all five trucks have
// finished one lap, with Bullet, the ranking and every race component running and the
// player's truck on autopilot. Reports simulated seconds per wall-clock second and
// microseconds per frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "HeadlessGame.h"
#include "race/LapCounter.h"

namespace {

void WholeRace(benchmark::State& st) {
    const app::AppOptions options = bench::headlessGame();
    long frames = 0;
    double simulated = 0.0;
    for (auto _ : st) {
        st.PauseTiming();
        state::resetStatics();
        app::App game(options);
        game.runtime().loadScene(static_cast<int>(st.range(0)));
        st.ResumeTiming();
        int n = 0;
        // all five finished: the board's last row is filled
        while (state::LapCounter::finishcounter < 4 && n < 60 * 600) {
            game.runtime().frame(app::App::headlessFrame);
            ++n;
        }
        frames += n;
        simulated += n * static_cast<double>(app::App::headlessFrame);
    }
    std::filesystem::remove_all(options.dataDir);
    st.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    st.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    st.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(frames) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(WholeRace)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
