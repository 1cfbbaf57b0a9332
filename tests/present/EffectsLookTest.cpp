#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "e2e/GameFixture.h"
#include "engine/Render.h"
#include "engine/SceneObject.h"
#include "present/Screenshot.h"
#include "state/Keys.h"
#include "state/Tags.h"
#include "support/Picture.h"
#include "vehicle/PhysicsWorld.h"
#include "vehicle/Terrain.h"
#include "vehicle/TruckBody.h"
#include "vehicle/VehicleController.h"

// The effects as a player sees them, checked by regions and colours of real frames: each
// frame is drawn twice, with its particles and without, so only the effects differ.
namespace {

using testing_support::Picture;
constexpr int width = Picture::width, height = Picture::height;

struct Box {
    int x0, y0, x1, y1;
};

// Where a world point lands on the screen through the enabled camera, as the renderer
// projects it (the game looks down +z; GL's eye space down -z).
engine::Vec2 project(const engine::SceneObject& camera, const engine::Camera& c, engine::Vec3 world) {
    engine::Mat4 view = glm::scale(engine::Mat4(1.0f), engine::Vec3(1.0f, 1.0f, -1.0f)) *
                        glm::mat4_cast(glm::conjugate(camera.rotation())) *
                        glm::translate(engine::Mat4(1.0f), -(camera.position() + c.shake));
    engine::Mat4 proj = glm::perspective(glm::radians(c.fieldOfView + c.extraFieldOfView),
                                         static_cast<float>(width) / height, c.nearClip, c.farClip);
    engine::Vec4 clip = proj * view * engine::Vec4(world, 1.0f);
    return {(clip.x / clip.w * 0.5f + 0.5f) * width, (0.5f - clip.y / clip.w * 0.5f) * height};
}

class EffectsLook : public e2e::GameTest {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    std::unique_ptr<app::App> race(int index) {
        options.autoplay = true;
        auto game = start();
        game->runtime().prefs().setString(state::keys::Name, "Ada");
        enterLevel(game->runtime(), index);
        return game;
    }
    // The current frame with its particles and without them.
    bool shoot(app::App& game, Picture& with, Picture& without) {
        engine::Runtime& rt = game.runtime();
        std::string error;
        if (!present::renderToPixels(rt, width, height, with.rgba, error)) {
            if (error.rfind("cannot draw without a window", 0) == 0) return false;
            ADD_FAILURE() << error;
            return false;
        }
        engine::ParticlePool kept = rt.particles();
        rt.particles().clear();
        bool ok = present::renderToPixels(rt, width, height, without.rgba, error);
        rt.particles() = kept;
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // At speed, with a rear wheel on the sand.
    bool rearWheelsOnSand(app::App& game) {
        engine::Runtime& rt = game.runtime();
        engine::SceneObject* truck = rt.findWithTag(state::tags::player);
        auto* world = rt.findFirst<vehicle::PhysicsWorld>();
        if (!truck || !world || !world->ground().terrain) return false;
        auto* drive = truck->get<vehicle::VehicleController>();
        if (!drive || drive->speed() < 10.0f) return false;
        for (float side : {-vehicle::TruckShape::wheelX, vehicle::TruckShape::wheelX}) {
            engine::Vec3 at =
                truck->position() + side * truck->right() - vehicle::TruckShape::wheelZ * truck->forward();
            if (world->ground().terrain->surface(at.x, at.z) == vehicle::Surface::sand) return true;
        }
        return false;
    }
    // The screen box around the ground behind the player's truck: from its rear wheels to
    // four metres back, a metre beyond its sides.
    Box behindThePlayer(app::App& game) {
        engine::Runtime& rt = game.runtime();
        engine::SceneObject* truck = rt.findWithTag(state::tags::player);
        engine::SceneObject* camera = rt.findByName("CameraReal", true);
        EXPECT_TRUE(truck && camera);
        if (!truck || !camera) return {0, 0, 1, 1};
        auto* c = camera->get<engine::Camera>();
        engine::Vec2 lo(1e9f), hi(-1e9f);
        for (float side : {-2.2f, 2.2f})
            for (float back : {-1.5f, -5.5f})
                for (float up : {-0.6f, 1.5f}) {
                    engine::Vec3 p = truck->position() + side * truck->right() + back * truck->forward() +
                                     up * engine::Vec3(0, 1, 0);
                    engine::Vec2 s = project(*camera, *c, p);
                    lo = glm::min(lo, s);
                    hi = glm::max(hi, s);
                }
        auto clampTo = [](float v, int top) { return std::clamp(static_cast<int>(v), 0, top); };
        return {clampTo(lo.x, width), clampTo(lo.y, height), clampTo(hi.x, width), clampTo(hi.y, height)};
    }
};

// Pixels of the box the particles changed, and how many of those moved toward `tint`.
struct Change {
    int changed = 0, towardTint = 0, total = 1;
};
Change compare(const Picture& with, const Picture& without, Box b, engine::Vec3 tint) {
    Change c;
    c.total = std::max(1, (b.x1 - b.x0) * (b.y1 - b.y0));
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            engine::Vec3 a = with.at(x, y), o = without.at(x, y);
            if (glm::length(a - o) < 12.0f) continue;
            ++c.changed;
            if (glm::length(a - tint) < glm::length(o - tint)) ++c.towardTint;
        }
    return c;
}

TEST_F(EffectsLook, DustAppearsBehindATruckAtSpeedAndNotAtRest) {
    auto game = race(1);
    Picture with, without;
    // the countdown: every truck stands on the grid
    runUntil(*game, 3.0f, [] { return false; });
    if (!shoot(*game, with, without)) GTEST_SKIP() << "no OpenGL here";
    Box rest = behindThePlayer(*game);
    const engine::Vec3 sand = 255.0f * engine::Vec3(0.78f, 0.64f, 0.45f);
    Change still = compare(with, without, rest, sand);
    EXPECT_LT(still.changed, still.total / 200) << "particles behind a truck at rest";

    // at speed with its rear wheels on the sand beside the road, where the plumes rise (the
    // road only gives a haze)
    ASSERT_TRUE(runUntil(*game, 60.0f, [&] {
        return game->runtime().time().time > 10.0 && rearWheelsOnSand(*game);
    })) << "the player's truck never drove on the sand";
    ASSERT_TRUE(shoot(*game, with, without));
    Box moving = behindThePlayer(*game);
    Change dust = compare(with, without, moving, sand);
    EXPECT_GT(dust.changed, dust.total / 50)
        << "box " << moving.x0 << "," << moving.y0 << " - " << moving.x1 << "," << moving.y1;
    // dust is the colour of the sand it is thrown from, whatever it lies over
    EXPECT_GT(dust.towardTint, dust.changed * 2 / 3);
}

}  // namespace
