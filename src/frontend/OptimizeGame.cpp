/*
 * Lowers rendering cost once, at start: quality, shadows, particle counts and view distance.
 * Particle systems and cameras created later are not touched by it.
 */
#include "frontend/OptimizeGame.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace frontend {

void OptimizeGame::describe(engine::Describe<OptimizeGame>& d) { d.name("OptimizeGame"); }

void OptimizeGame::onStart() {
    engine::log::info("For 1 GB Ram");
    auto& render = runtime().renderSettings();
    render.qualityLevel = qualityLevel;
    render.shadows = false;
    for (auto* particles : runtime().findAll<engine::ParticleSystem>())
        particles->maxParticles = particleLimit;
    for (auto* camera : runtime().findAll<engine::Camera>()) camera->farClip = farClip;
}

}  // namespace frontend
