/*
 * Checks how emitters fill the runtime's shared particle pool and what the pool hands over for
 * drawing. Each test loads a scene with one emitter, plays it or emits into the pool directly,
 * steps frames and then reads the live count or the collected instances. Quality settings cap the
 * pool, and loading another scene empties it.
 */
#include <gtest/gtest.h>

#include "engine/Particles.h"
#include "engine/Render.h"
#include "support/TestRuntime.h"

namespace {

using engine::ParticleInstance;
using engine::ParticleLook;
using engine::ParticlePool;
using engine::Vec3;

class ParticlesTest : public testing_support::RuntimeTest {
protected:
    // A scene with one emitter, `setup` shaping it.
    engine::ParticleSystem& emitter(const std::function<void(engine::ParticleSystem&)>& setup) {
        // The builder has run by the time load returns, so the pointer is set. The reference
        // belongs to the loaded scene: the next call loads another scene and leaves it dangling.
        engine::ParticleSystem* made = nullptr;
        load(addScene("Sparks", [&](engine::Scene& s) {
            made = &s.create("Emitter").add<engine::ParticleSystem>();
            setup(*made);
        }));
        return *made;
    }
    ParticlePool& pool() { return runtime.particles(); }
};

TEST_F(ParticlesTest, ThePoolNeverHoldsMoreThanTheBudgetOfItsQuality) {
    struct Case {
        int quality;
        bool effects;
        int budget;
    };
    // At quality 2 the budget is 2048, so 2048 - 512 = 1536 particles may fly. With effects off,
    // both budget and live count are 0.
    for (Case c : {Case{0, true, 256}, Case{1, true, 768}, Case{2, true, 2048}, Case{2, false, 0}}) {
        runtime.renderSettings().qualityLevel = c.quality;
        runtime.renderSettings().effects = c.effects;
        auto& e = emitter([](engine::ParticleSystem& p) {
            p.rate = 100000.0f;
            p.maxParticles = 100000;
            p.look.life = 5.0f;
        });
        e.play();
        frames(30);
        SCOPED_TRACE(c.quality);
        EXPECT_EQ(pool().budget(), c.budget);
        // the air's share of the pool is full; a quarter stays for ground marks
        EXPECT_EQ(pool().liveCount(), c.budget - c.budget / 4);
    }
}

TEST_F(ParticlesTest, EachPlayThrowsOneBurstThatDiesAfterItsLife) {
    auto& e = emitter([](engine::ParticleSystem& p) {
        p.rate = 0.0f;
        p.burst = 30;
        p.look.life = 0.5f;
        p.look.lifeSpread = 0.0f;
    });
    // A configured burst does nothing until play is called.
    frames(1);
    EXPECT_EQ(pool().liveCount(), 0);
    e.play();
    frames(1);
    EXPECT_EQ(pool().liveCount(), 30);
    e.play();
    frames(1);
    // The second play adds its 30 to the 30 still alive instead of restarting them.
    EXPECT_EQ(pool().liveCount(), 60);
    e.stop();
    frames(40);
    EXPECT_EQ(pool().liveCount(), 0);
}

TEST_F(ParticlesTest, AStreamKeepsToTheEmittersOwnLimit) {
    auto& e = emitter([](engine::ParticleSystem& p) {
        p.rate = 1000.0f;
        p.maxParticles = 20;
        p.look.life = 1.0f;
        p.look.lifeSpread = 0.0f;
    });
    e.play();
    frames(120);
    // Unlimited, 1000 particles a second living one second each would approach 1000. The band
    // around 20 leaves room for particles dying and being replaced within a frame.
    EXPECT_GE(pool().liveCount(), 18);
    EXPECT_LE(pool().liveCount(), 21);
}

TEST_F(ParticlesTest, PausedTimeFreezesTheParticlesAndASceneLoadClearsThem) {
    auto& e = emitter([](engine::ParticleSystem& p) {
        p.rate = 0.0f;
        p.burst = 10;
        p.look.life = 0.2f;
    });
    e.play();
    frames(1);
    runtime.time().timeScale = 0.0f;
    // With time at a standstill the particles do not age, so all 10 outlast frames that would
    // otherwise use up their short life.
    frames(60);
    EXPECT_EQ(pool().liveCount(), 10);
    runtime.time().timeScale = 1.0f;
    emitter([](engine::ParticleSystem&) {});
    EXPECT_EQ(pool().liveCount(), 0);
}

TEST_F(ParticlesTest, DustNeverWipesOutTheGroundMarks) {
    auto& e = emitter([](engine::ParticleSystem& p) {
        p.rate = 100000.0f;
        p.maxParticles = 100000;
        p.look.life = 10.0f;
    });
    frames(1);
    // The mark is laid before the dust floods the pool, so finding it afterwards shows that the
    // flood did not take its place.
    pool().mark(Vec3(0, 0, 0), Vec3(0, 0, 1), 0.4f, {0, 0, 0, 0.6f}, 10.0f);
    e.play();
    frames(30);
    std::vector<ParticleInstance> drawn;
    pool().collect(drawn);
    ASSERT_FALSE(drawn.empty());
    // marks come first, so they lie under everything drawn after them
    EXPECT_EQ(drawn.front().shape, ParticleInstance::Mark);
    EXPECT_EQ(drawn.front().axis, Vec3(0, 0, 1));
}

TEST_F(ParticlesTest, LightAddsWithoutCoveringAndSmokeCoversByItsAlpha) {
    emitter([](engine::ParticleSystem&) {});
    frames(1);
    ParticleLook light, smoke;
    light.additive = true;
    light.color = {1.0f, 0.5f, 0.0f, 1.0f};
    smoke.color = {0.5f, 0.5f, 0.5f, 0.5f};
    for (const ParticleLook* l : {&light, &smoke}) pool().emit(*l, Vec3(0), {1, 0, 0, 0}, Vec3(0), 1);
    std::vector<ParticleInstance> drawn;
    pool().collect(drawn);
    ASSERT_EQ(drawn.size(), 2u);
    // Colours are premultiplied. The light keeps its full red, 255, with alpha 0, so it hides
    // nothing behind it. The smoke's alpha is 0.5 * 255, rounded to 128, and its red is 0.5 * 0.5
    // * 255 = 63.75, rounded to 64.
    EXPECT_EQ(drawn[0].rgba[3], 0);
    EXPECT_EQ(drawn[0].rgba[0], 255);
    EXPECT_EQ(drawn[1].rgba[3], 128);
    EXPECT_EQ(drawn[1].rgba[0], 64);  // premultiplied
}

}  // namespace
