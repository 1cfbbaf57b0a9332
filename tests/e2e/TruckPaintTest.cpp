/*
 * Starts the game, stores a player with a painted truck, loads a level and compares material
 * colours after one frame. The chosen paint must be on the Player material of truck 4, while its
 * Own material and the body of each object tagged AI keep some other colour.
 */
#include "e2e/GameFixture.h"
#include "engine/Render.h"
#include "scenes/TruckModel.h"
#include "state/Keys.h"

namespace {

using e2e::GameTest;

// The body is recognised by ".body" anywhere in a material's name, and the first such part among
// the children decides. Without one the test is marked failed and a default colour is returned, so
// the caller still runs on.
engine::Vec4 bodyColourOf(engine::SceneObject& truck) {
    std::vector<engine::MeshRenderer*> parts;
    truck.collectInChildren(parts);
    for (auto* p : parts)
        if (p->material && p->material->name.find(".body") != std::string::npos) return p->material->color;
    ADD_FAILURE() << truck.name << " has no body material";
    return {};
}

TEST_F(GameTest, ThePlayersPaintShowsOnThePlayersTruckOnlyAndOpponentsWearTheirOwnColours) {
    auto game = start();
    engine::Runtime& rt = game->runtime();
    // truck 4 painted blue in the garage; Level10's opponents drive trucks 4, 5 and 6
    rt.prefs().setString("Name", "Ada");
    rt.prefs().setInt(state::keys::CarColor(5), 3);
    rt.prefs().setInt(state::keys::Car(4), 1);
    state::Menu::levelcounter = 9;
    rt.prefs().setInt(state::keys::Counter, 4);
    rt.loadScene(10);
    ASSERT_EQ(rt.activeScene().buildIndex(), 10);
    game->runtime().frame(app::App::headlessFrame);

    const auto* truck4 = &rt.assets().material(scenes::bodyMaterialName(4, scenes::TruckPaint::Own));
    EXPECT_EQ(rt.assets().material(scenes::bodyMaterialName(4, scenes::TruckPaint::Player)).color,
              scenes::bodyPaint(3));
    EXPECT_NE(truck4->color, scenes::bodyPaint(3));
    // Counted so that the loop below can't pass by finding no opponents.
    int opponents = 0;
    for (engine::SceneObject* ai : rt.findAllWithTag("AI")) {
        ++opponents;
        engine::Vec4 c = bodyColourOf(*ai);
        EXPECT_NE(c, scenes::bodyPaint(3)) << ai->name;
    }
    EXPECT_EQ(opponents, 4);
    // Vulture and Sundog drive truck 4 in its own colour from trucks.json
    EXPECT_NEAR(truck4->color.r, 0.9f, 1e-5f);
    EXPECT_NEAR(truck4->color.g, 0.8f, 1e-5f);
}

}  // namespace
