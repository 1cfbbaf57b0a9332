/*
 * Checks how a component on a start spot turns a list of template trucks into the single player
 * truck of a race. A test sets the static chosen index and any stored name, then calls start(),
 * which builds and loads the scene, so whatever build() or the component reads has to be in place
 * before that call. The outcome is read back through the runtime by tag, name or component type:
 * the placed copy, the mini-map's target, the wrong-way image and the ranking's list of cars.
 */
#include "engine/Collider.h"
#include "engine/Runtime.h"
#include "frontend/VehicleSelected.h"
#include "minimap/MiniMap.h"
#include "race/CarHandler.h"
#include "race/RoadPositionSystem.h"
#include "race/UIHandler.h"
#include "race/WrongWay.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "support/TestRuntime.h"

namespace placement_tests {

using engine::Vec3;

// A race scene with five truck templates, one opponent, a mini-map, the wrong-way image and,
// unless told otherwise, a ranking system.
class Placement : public testing_support::RuntimeTest {
protected:
    // Statics outlive a test object, so they are reset on both sides of each test; the tests that
    // never set vehicleCounter rely on the reset value naming a truck in the list.
    Placement() {
        state::resetStatics();
        runtime.prefs().setString(state::keys::Name, "Ann");
    }
    ~Placement() override { state::resetStatics(); }

    void start() {
        load(addScene("Level1", [this](engine::Scene& s) { build(s); }));
    }
    void build(engine::Scene& s) {
        auto& opponent = s.create("Red");
        // This tag keeps the opponent out of players(), which looks up "Player".
        opponent.tag = "AI";
        opponent.add<race::CarHandler>();
        s.create("MiniMap").add<minimap::MiniMap>();
        auto& image = s.create("WrongWay");
        image.tag = "WrongWayImage";
        image.add<engine::Image>();
        if (withRanking) {
            auto& ranking = s.create("Ranking").add<race::RoadPositionSystem>();
            // Both entries point at the opponent: the first has to survive, while the second has
            // to give way to the player's car, so the list keeps its length of two.
            ranking.cars.emplace_back(opponent.get<race::CarHandler>());
            ranking.cars.emplace_back(opponent.get<race::CarHandler>());  // stale content to replace
        }
        s.create("UIHandler").add<race::UIHandler>();

        std::vector<engine::Ref<engine::SceneObject>> templates;
        for (int i = 0; i < 5; ++i) {
            auto& t = s.create("Truck" + std::to_string(i));
            t.tag = "Player";
            t.add<engine::BoxCollider>().movable = true;
            t.add<race::CarHandler>();
            t.add<race::WrongWay>();
            // The mark is copied along with its truck, so it tells which template was used even
            // after the copy has been renamed.
            s.create("Mark" + std::to_string(i), &t);
            // All five templates carry the "Player" tag, yet the tests expect to find one truck,
            // so a template must stay out of tag lookups.
            t.markTemplate();
            templates.emplace_back(&t);
        }
        auto& spot = s.create("StartSpot");
        spot.local.position = Vec3(5.0f, 0.5f, -7.0f);
        spot.local.rotation = engine::yawRotation(30.0f);
        spot.add<frontend::VehicleSelected>().vehicles = templates;
    }
    std::vector<engine::SceneObject*> players() { return runtime.findAllWithTag("Player"); }

    bool withRanking = true;
};

TEST_F(Placement, PutsACopyOfTheChosenTruckOnTheSpotUnderTheStoredName) {
    state::Menu::vehicleCounter = 2;
    start();
    auto found = players();
    ASSERT_EQ(found.size(), 1u);
    engine::SceneObject& truck = *found[0];
    EXPECT_EQ(truck.name, "Ann");
    EXPECT_EQ(truck.position(), Vec3(5.0f, 0.5f, -7.0f));
    // For unit quaternions a dot product of 1 means the same rotation; the tolerance absorbs
    // rounding.
    EXPECT_NEAR(glm::dot(truck.rotation(), engine::yawRotation(30.0f)), 1.0f, 1e-6f);
    EXPECT_EQ(runtime.findByName("StartSpot")->get<frontend::VehicleSelected>()->player(), &truck);
    EXPECT_NE(truck.child("Mark2"), nullptr);
    EXPECT_NE(truck.get<race::CarHandler>(), nullptr);

    EXPECT_EQ(runtime.findFirst<minimap::MiniMap>()->target.get(), &truck);
    auto* warning = truck.get<race::WrongWay>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->WrongWayImage.get(), runtime.findByName("WrongWay")->get<engine::Image>());

    auto& cars = runtime.findFirst<race::RoadPositionSystem>()->cars;
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_EQ(cars[0]->object().name, "Red");
    EXPECT_EQ(cars[1].get(), truck.get<race::CarHandler>());
}

TEST_F(Placement, TheChosenIndexDecidesWhichTemplateIsCopied) {
    // 0 and 4 are the first and last valid indices. Each pass loads a fresh scene, and the truck
    // of the pass before must be gone.
    for (int chosen : {0, 4}) {
        state::Menu::vehicleCounter = chosen;
        start();
        ASSERT_EQ(players().size(), 1u);
        EXPECT_NE(players()[0]->child("Mark" + std::to_string(chosen)), nullptr) << chosen;
    }
}

TEST_F(Placement, ARaceWithoutARankingStillGetsTheTruckAndItsWiring) {
    withRanking = false;
    start();
    ASSERT_EQ(players().size(), 1u);
    EXPECT_EQ(runtime.findFirst<minimap::MiniMap>()->target.get(), players()[0]);
    EXPECT_TRUE(players()[0]->get<race::WrongWay>()->WrongWayImage);
}

TEST_F(Placement, AnIndexOutsideTheListPlacesNothing) {
    // 5 is one past the last index and -1 one below the first.
    for (int chosen : {5, -1}) {
        state::Menu::vehicleCounter = chosen;
        start();
        EXPECT_TRUE(players().empty());
        EXPECT_FALSE(runtime.findFirst<minimap::MiniMap>()->target);
        EXPECT_EQ(runtime.findFirst<race::RoadPositionSystem>()->cars.size(), 2u);
    }
    EXPECT_TRUE(logs.contains("VehicleSelected: no truck template at index 5, the race has no player truck"));
}

TEST_F(Placement, AnEmptyStoredNameNamesTheTruckEmpty) {
    runtime.prefs().setString(state::keys::Name, "");
    start();
    ASSERT_EQ(players().size(), 1u);
    EXPECT_EQ(players()[0]->name, "");
}

TEST_F(Placement, ThePlacedTruckIsThereForEveryStartHookOfTheScene) {
    start();
    // build() creates the UIHandler before the start spot, yet its userCar has to be filled, so
    // the truck must exist before the start hooks look for it. The frames let the timer count
    // above zero.
    frames(2);
    auto* info = runtime.findFirst<race::UIHandler>();
    ASSERT_TRUE(info->userCar);
    EXPECT_EQ(&info->userCar->object(), players()[0]);
    EXPECT_TRUE(info->userCar->Timer().isTimerOn);
    EXPECT_GT(info->userCar->Timer().getTotalTime(), 0.0f);
}

}  // namespace placement_tests
