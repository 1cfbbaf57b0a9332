/*
 * Checks that one frame of the optimiser component lowers the quality level, turns shadows off and
 * limits the particle systems and cameras that are active, leaving the rest of the render settings
 * alone.
 */
#include "engine/Render.h"
#include "frontend/OptimizeGame.h"
#include "support/TestRuntime.h"

namespace {

class OptimizeGameTest : public testing_support::RuntimeTest {};

TEST_F(OptimizeGameTest, LowersQualityAndLimitsActiveParticlesAndCameras) {
    engine::ParticleSystem* shown = nullptr;
    engine::ParticleSystem* hidden = nullptr;
    engine::Camera* camera = nullptr;
    engine::Camera* spare = nullptr;
    // The lambda fills the outer pointers by reference, and load runs it, so they are set before
    // the checks use them.
    load(addScene("Level1", [&](engine::Scene& s) {
        s.create("Optimize").add<frontend::OptimizeGame>();
        shown = &s.create("Dust").add<engine::ParticleSystem>();
        auto& off = s.create("Sparks");
        hidden = &off.add<engine::ParticleSystem>();
        off.setActive(false);
        camera = &s.create("Camera").add<engine::Camera>();
        auto& other = s.create("Spare");
        spare = &other.add<engine::Camera>();
        other.setActive(false);
    }));
    frames(1);
    EXPECT_EQ(logs.count(engine::LogLevel::Info, "For 1 GB Ram"), 1);
    EXPECT_EQ(runtime.renderSettings().qualityLevel, 1);
    EXPECT_FALSE(runtime.renderSettings().shadows);
    EXPECT_EQ(shown->maxParticles, 50);
    // The switched-off system and camera keep their 1000, while the active ones drop to 50 and
    // 100.
    EXPECT_EQ(hidden->maxParticles, 1000);
    EXPECT_FLOAT_EQ(camera->farClip, 100.0f);
    EXPECT_FLOAT_EQ(spare->farClip, 1000.0f);
}

TEST_F(OptimizeGameTest, ASceneWithoutParticlesOrCamerasOnlyGetsTheQualitySettings) {
    load(addScene("Menu", [](engine::Scene& s) { s.create("Optimize").add<frontend::OptimizeGame>(); }));
    // `auto` makes a copy, so later changes to the live settings do not show in it.
    auto before = runtime.renderSettings();
    frames(1);
    auto after = runtime.renderSettings();
    EXPECT_EQ(after.qualityLevel, 1);
    EXPECT_FALSE(after.shadows);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(after.fullScreen, before.fullScreen);
}

}  // namespace
