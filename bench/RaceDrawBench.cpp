// One race frame drawn at 1280 x 720 into an offscreen buffer and read back, at each
// graphics quality, with the effects on and off: the difference is what the particles cost
// the GPU side (a software rasteriser without a display). With `blur` the nitro's motion blur
// is held on, as while a burst lasts. Level 10, twelve seconds in, the
// player's truck on autopilot, so the frames timed are a stretch of the race.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "HeadlessGame.h"
#include "engine/Render.h"
#include "frontend/Menu.h"
#include "present/Screenshot.h"
#include "state/CrossScene.h"
#include "state/Keys.h"

namespace {

void RaceFrameDrawn(benchmark::State& st) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    app::AppOptions options = bench::headlessGame();
    options.settings.push_back({"effects", st.range(0) ? "true" : "false"});
    app::App game(options);
    game.setQuality(static_cast<int>(st.range(1)));
    engine::Runtime& rt = game.runtime();
    rt.prefs().setString(state::keys::Name, "Ada");
    state::Menu::levelcounter = 9;
    state::Menu::LapsCheck = frontend::Menu::lapsFor(9);
    rt.loadScene(10);
    for (int i = 0; i < 12 * 60; ++i) rt.frame(app::App::headlessFrame);
    std::vector<std::uint8_t> pixels;
    std::string error;
    // the rasteriser's threads work for the frame too: their time is counted with ours
    auto processTime = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    double before = processTime();
    for (auto _ : st) {
        rt.frame(app::App::headlessFrame);
        // the race switches it with the boost every frame
        if (st.range(2))
            for (engine::MotionBlur* blur : rt.findAll<engine::MotionBlur>()) {
                blur->setEnabled(true);
                blur->amount = 1.0f;
            }
        if (!present::renderToPixels(rt, 1280, 720, pixels, error)) {
            st.SkipWithError(error.c_str());
            break;
        }
    }
    st.counters["all_threads_ms"] =
        benchmark::Counter((processTime() - before) / static_cast<double>(st.iterations()));
    st.counters["particles"] = rt.particles().liveCount();
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(RaceFrameDrawn)
    ->ArgNames({"effects", "quality", "blur"})
    ->Args({0, 1, 0})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({1, 1, 0})
    ->Args({1, 2, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
