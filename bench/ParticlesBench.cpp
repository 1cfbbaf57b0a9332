// The particles' share of a frame on the CPU: every emitter of a race (five trucks' wheels,
// exhausts and flames: twenty-five emitters) keeping the pool full at each graphics
// quality, then the pool aged, moved and packed for the draw.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace {

void BM_ParticlesPerFrame(benchmark::State& state) {
    engine::log::setQuiet(true);
    engine::Runtime rt;
    rt.renderSettings().qualityLevel = static_cast<int>(state.range(0));
    rt.setBuildList({{"Dust", [](engine::Scene& s) {
                          for (int i = 0; i < 25; ++i) {
                              auto& o = s.create("Emitter" + std::to_string(i));
                              o.local.position = engine::Vec3(static_cast<float>(i) * 3.0f, 0.5f, 0.0f);
                              auto& e = o.add<engine::ParticleSystem>();
                              e.rate = 400.0f;
                              e.look.life = 1.0f;
                              e.play();
                          }
                      }}});
    rt.loadScene(0);
    for (int i = 0; i < 120; ++i) rt.frame(1.0f / 60.0f);
    std::vector<engine::ParticleInstance> drawn;
    for (auto _ : state) {
        rt.particles().update(rt, 1.0f / 60.0f);
        rt.particles().collect(drawn);
        benchmark::DoNotOptimize(drawn.data());
    }
    state.counters["particles"] = static_cast<double>(drawn.size());
}
BENCHMARK(BM_ParticlesPerFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
