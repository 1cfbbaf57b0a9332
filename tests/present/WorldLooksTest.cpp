#include <cstdlib>
#include <set>

#include "e2e/GameFixture.h"
#include "engine/Render.h"
#include "present/FrameImage.h"
#include "present/Renderer.h"
#include "present/Screenshot.h"
#include "state/Keys.h"
#include "state/Scenes.h"
#include "support/Picture.h"

// What a player must see, checked by regions and colours of real frames of the game.
namespace {

using testing_support::Picture;

// Pixels of the box that got darker than in `before` by more than `by` on every channel.
int darkened(const Picture& before, const Picture& after, int x0, int y0, int x1, int y1, float by) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (glm::all(glm::lessThan(after.at(x, y) + engine::Vec3(by), before.at(x, y)))) ++n;
    return n;
}

class WorldLooks : public e2e::GameTest {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    // Renders, or skips the test when this machine has no GL at all.
    bool shoot(app::App& game, Picture& p) {
        std::string error;
        if (!present::renderToPixels(game.runtime(), Picture::width, Picture::height, p.rgba, error)) {
            if (error.rfind("cannot draw without a window", 0) == 0) {
                skipped = true;
                return false;
            }
            ADD_FAILURE() << error;
            return false;
        }
        return true;
    }
    // Level `index` raced by the computer for `seconds`, the player's truck in the middle.
    std::unique_ptr<app::App> race(int index, float seconds) {
        options.autoplay = true;
        auto game = start();
        game->runtime().prefs().setString(state::keys::Name, "Ada");
        enterLevel(game->runtime(), index);
        runUntil(*game, seconds, [] { return false; });
        return game;
    }
    bool skipped = false;
};

TEST_F(WorldLooks, TheSkyAboveTheHorizonIsNotTheGroundBelowIt) {
    auto game = race(1, 8.0f);
    Picture p;
    if (!shoot(*game, p)) GTEST_SKIP() << "no OpenGL here";
    engine::Vec3 sky = p.mean(820, 110, 1020, 200), ground = p.mean(320, 420, 500, 520);
    EXPECT_GT(glm::length(sky - ground), 40.0f)
        << "sky " << sky.x << "," << sky.y << "," << sky.z << " ground " << ground.x << "," << ground.y << ","
        << ground.z;
    EXPECT_GT(sky.z, ground.z);  // a blue sky over sand
}

TEST_F(WorldLooks, TheSunsShadowDarkensTheGroundBesideATruck) {
    auto game = race(1, 8.0f);
    Picture lit, unlit;
    if (!shoot(*game, lit)) GTEST_SKIP() << "no OpenGL here";
    game->runtime().renderSettings().shadows = false;
    ASSERT_TRUE(shoot(*game, unlit));
    // the chase camera keeps the player's truck in the lower middle of the picture
    EXPECT_GT(darkened(unlit, lit, 400, 380, 900, 700, 25.0f), 3000);
}

TEST_F(WorldLooks, TwoLevelsLookDifferent) {
    Picture one, ten;
    {
        auto game = race(1, 8.0f);
        if (!shoot(*game, one)) GTEST_SKIP() << "no OpenGL here";
    }
    state::resetStatics();
    {
        auto game = race(10, 8.0f);
        ASSERT_TRUE(shoot(*game, ten));
    }
    // the skies alone differ by palette; the ground by texture, props and barriers
    EXPECT_GT(glm::length(one.mean(820, 110, 1020, 200) - ten.mean(820, 110, 1020, 200)), 30.0f);
    int differing = 0;
    for (int y = 300; y < 720; y += 4)
        for (int x = 0; x < 1280; x += 4)
            if (glm::length(one.at(x, y) - ten.at(x, y)) > 40.0f) ++differing;
    EXPECT_GT(differing, 320 * 105 / 4);
}

TEST_F(WorldLooks, ALevel10RaceOnceDrawnKeepsLittleOfItsMeshesOnTheCpu) {
    auto game = race(10, 1.0f);
    auto kept = [&] {
        std::set<const engine::Mesh*> seen;
        std::size_t bytes = 0;
        for (engine::MeshRenderer* r : game->runtime().findAll<engine::MeshRenderer>())
            if (r->mesh && seen.insert(r->mesh).second)
                bytes += r->mesh->vertices.capacity() * sizeof(engine::Vertex) +
                         r->mesh->indices.capacity() * sizeof(unsigned);
        return bytes;
    };
    EXPECT_GT(kept(), 16u << 20) << "the whole track's scenery, before the renderer has its copy";
    Picture p;
    if (!shoot(*game, p)) GTEST_SKIP() << "no OpenGL here";
    // the trucks, wheels and road stay readable; the merged scenery lives in the driver alone
    EXPECT_LT(kept(), 2u << 20);
}

TEST_F(WorldLooks, LeavingARaceLetsItsLevelsSceneryGoFromTheAssetsAndTheRenderer) {
    options.autoplay = true;
    auto game = start();
    game->runtime().prefs().setString(state::keys::Name, "Ada");
    Picture p;
    // a picture of the menu makes the GL context current; the renderer counted is our own
    if (!shoot(*game, p)) GTEST_SKIP() << "no OpenGL here";
    present::Renderer renderer;
    ASSERT_EQ(renderer.error(), "");
    engine::Runtime& rt = game->runtime();
    auto draw = [&] {
        std::string error;
        ASSERT_TRUE(present::drawToPixels(renderer, rt, Picture::width, Picture::height, p.rgba, error))
            << error;
    };
    struct Held {
        std::size_t assets, gpuMeshes, gpuBytes;
    };
    std::vector<Held> inRace, back;
    for (int level : {1, 4, 10}) {
        enterLevel(rt, level);
        runUntil(*game, 0.5f, [] { return false; });
        draw();
        inRace.push_back({rt.assets().meshCount(), renderer.meshesHeld(), renderer.meshBytesHeld()});
        rt.loadScene(state::scenes::menu);
        runUntil(*game, 0.2f, [] { return false; });
        draw();
        back.push_back({rt.assets().meshCount(), renderer.meshesHeld(), renderer.meshBytesHeld()});
    }
    for (std::size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE("race " + std::to_string(i + 1));
        // each race held its scenery, megabytes of it, which went with the race
        EXPECT_GT(inRace[i].gpuBytes, back[i].gpuBytes + (2u << 20));
        EXPECT_GT(inRace[i].assets, back[i].assets + 20);
        // and the menu after the third race holds what it held after the first, but for the
        // models of trucks first met in a later race, which the run keeps from its start
        EXPECT_EQ(back[i].assets, back[0].assets);
        EXPECT_LT(back[i].gpuBytes, back[0].gpuBytes + (1u << 20));
    }
}

TEST_F(WorldLooks, ARepaintInTheGarageChangesTheBodysPixels) {
    auto game = start();
    ASSERT_EQ(script(*game,
                     "frames 2\ntype Cy\nclick GetInput\nclick GarageButton\nframes 30\nclick BodyPaint\n"
                     "frames 60\n"),
              "");
    Picture before, after;
    if (!shoot(*game, before)) GTEST_SKIP() << "no OpenGL here";
    ASSERT_EQ(script(*game, "click VehicleColorGet3\nframes 2\n"), "");
    ASSERT_TRUE(shoot(*game, after));
    // the truck stands right of the paint panel; blue paint makes its body blue
    int bluer = 0;
    for (int y = 150; y < 600; ++y)
        for (int x = 700; x < 1000; ++x) {
            engine::Vec3 a = before.at(x, y), b = after.at(x, y);
            if (b.z > b.x + 60.0f && b.z > a.z + 40.0f) ++bluer;
        }
    EXPECT_GT(bluer, 5000);
}

}  // namespace
