// One race frame drawn at 1280 x 720 into an offscreen buffer and read back, with the
// effects on and off: the difference is what the particles cost the GPU side (a software
// rasteriser without a display). Level 1, twelve seconds in, the player's truck on autopilot.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "HeadlessGame.h"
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
    engine::Runtime& rt = game.runtime();
    rt.prefs().setString(state::keys::Name, "Ada");
    state::Menu::levelcounter = 0;
    state::Menu::LapsCheck = frontend::Menu::lapsFor(0);
    rt.loadScene(1);
    for (int i = 0; i < 12 * 60; ++i) rt.frame(app::App::headlessFrame);
    std::vector<std::uint8_t> pixels;
    std::string error;
    for (auto _ : st) {
        rt.frame(app::App::headlessFrame);
        if (!present::renderToPixels(rt, 1280, 720, pixels, error)) {
            st.SkipWithError(error.c_str());
            break;
        }
    }
    st.counters["particles"] = rt.particles().liveCount();
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(RaceFrameDrawn)->ArgName("effects")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
