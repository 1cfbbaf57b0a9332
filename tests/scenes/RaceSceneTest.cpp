#include <gtest/gtest.h>

#include "GameScenesFixture.h"
#include "engine/Runtime.h"
#include "engine/Ui.h"
#include "frontend/TutorialScene.h"
#include "minimap/MiniMap.h"
#include "race/GamePlay.h"
#include "race/LapCounter.h"
#include "race/RoadPositionSystem.h"
#include "scenes/GameAssets.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "state/Scenes.h"
#include "state/Tags.h"
#include "vehicle/RaceCamera.h"
#include "vehicle/VehicleController.h"

namespace {

// The game's own race scenes.
class RaceScene : public testing_support::GameScenesTest {
protected:
    engine::SceneObject& player() {
        engine::SceneObject* p = runtime.findWithTag(state::tags::player);
        EXPECT_NE(p, nullptr);
        return *p;
    }
    engine::Button& button(const std::string& name) {
        return *runtime.findByName(name)->get<engine::Button>();
    }
    // Past the countdown, with the trucks released.
    void race() { seconds(race::GamePlay::countdownSeconds + 0.5f); }
};

TEST_F(RaceScene, EveryLevelAndTheTutorialWireTheScreenToTheRaceAndThePlayersTruck) {
    for (int index = state::scenes::firstLevel; index <= state::scenes::tutorial; ++index) {
        SCOPED_TRACE(index);
        state::resetStatics();
        load(index);
        race();  // the controls, with the mini-map, are shown from here on
        bool tutorial = index == state::scenes::tutorial;

        engine::SceneObject& truck = player();
        EXPECT_EQ(truck.name, "Ada");
        auto* map = runtime.findFirst<minimap::MiniMap>();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->target.get(), &truck);
        auto& game = *runtime.findFirst<race::GamePlay>();
        ASSERT_TRUE(game.CameraReal && game.CameraEnd);
        EXPECT_TRUE(game.CameraReal->activeSelf());
        EXPECT_FALSE(game.CameraEnd->activeSelf());
        EXPECT_EQ(runtime.findFirst<vehicle::RaceCamera>()->target.get(), &truck);

        auto& ranking = *runtime.findFirst<race::RoadPositionSystem>();
        EXPECT_EQ(ranking.cars.size(), tutorial ? 1u : 5u);
        EXPECT_EQ(ranking.PositionName.size(), 5u);
        EXPECT_TRUE(ranking.PlayerCarPositionOnScreen);
        auto& board = *runtime.findFirst<race::LapCounter>();
        EXPECT_EQ(board.FinishPlayerNameText.size(), 5u);
        EXPECT_EQ(game.RaceFinishedNameGet.size(), 5u);
        EXPECT_EQ(board.FinishPositionText[0]->text, "Ist");
        EXPECT_EQ(runtime.findFirst<frontend::TutorialScene>() != nullptr, tutorial);
    }
}

TEST_F(RaceScene, TheOnScreenPedalsDriveAndSteerThePlayersTruck) {
    load(1);
    race();
    auto& drive = *player().get<vehicle::VehicleController>();
    engine::Vec3 start = player().position();
    button("Racebutton").press();
    button("Rightbtn").press();
    seconds(1.0f);
    EXPECT_EQ(drive.gas, 1.0f);
    EXPECT_EQ(drive.steer, 1.0f);
    button("Rightbtn").release();
    seconds(1.0f);
    EXPECT_GT(drive.speed(), 3.0f);
    EXPECT_GT(glm::length(player().position() - start), 3.0f);
    button("Racebutton").release();
    button("brakebutton").press();
    frames(2);
    EXPECT_EQ(drive.gas, 0.0f);
    EXPECT_EQ(drive.brake, 1.0f);
}

TEST_F(RaceScene, TheCameraAndPauseButtonsReachTheRace) {
    load(1);
    race();
    auto& camera = *runtime.findFirst<vehicle::RaceCamera>();
    int view = camera.view();
    button("Camerabtn").click();
    EXPECT_EQ(camera.view(), (view + 1) % vehicle::RaceCamera::viewCount);
    button("pause").click();
    EXPECT_EQ(runtime.time().timeScale, 0.0f);
    EXPECT_TRUE(runtime.findByName("pauseScreen")->activeSelf());
    button("Resume").click();
    EXPECT_EQ(runtime.time().timeScale, 1.0f);
}

}  // namespace
