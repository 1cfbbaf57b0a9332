#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameScenesFixture.h"
#include "engine/Render.h"
#include "engine/Runtime.h"
#include "engine/Ui.h"
#include "minimap/MiniMap.h"
#include "present/Screenshot.h"
#include "race/CarHandler.h"
#include "race/GamePlay.h"
#include "race/LapCounter.h"
#include "race/PositionLabelController.h"
#include "race/RoadPositionSystem.h"
#include "scenes/RaceGauges.h"
#include "state/Scenes.h"
#include "state/Tags.h"
#include "vehicle/RaceCamera.h"

namespace {

// Level 1 drawn offscreen at 1280 x 720, one canvas unit a pixel.
class RaceScreen : public testing_support::GameScenesTest {
protected:
    RaceScreen() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        load(1);
    }

    // The frame as it stands, or false (the test skipped) on a machine without GL.
    bool render(std::vector<std::uint8_t>& rgba) {
        std::string error;
        if (present::renderToPixels(runtime, 1280, 720, rgba, error)) return true;
        if (error.rfind("cannot draw without a window", 0) != 0) ADD_FAILURE() << error;
        return false;
    }
    static bool same(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x, int y) {
        std::size_t i = (static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4;
        return a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2];
    }
    engine::SceneObject& object(const std::string& name) {
        engine::SceneObject* o = runtime.findByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
};

TEST_F(RaceScreen, TheMiniMapStaysOffThePlayersTruckInEveryCameraView) {
    seconds(race::GamePlay::countdownSeconds + 1.0f);
    engine::SceneObject& truck = *runtime.findWithTag(state::tags::player);
    engine::SceneObject& canvas = object("Canvas");
    engine::Rect map = engine::canvasRect(runtime.findFirst<minimap::MiniMap>()->object());
    auto& camera = *runtime.findFirst<vehicle::RaceCamera>();
    for (int view = 0; view < 3; ++view) {
        SCOPED_TRACE(view);
        // The truck's pixels are those that change when it is taken out of the picture.
        canvas.setActive(false);
        std::vector<std::uint8_t> with, without;
        if (!render(with)) GTEST_SKIP() << "no OpenGL here";
        truck.setActive(false);
        ASSERT_TRUE(render(without));
        truck.setActive(true);
        canvas.setActive(true);
        int truckPixels = 0, covered = 0;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x)
                if (!same(with, without, x, y)) {
                    ++truckPixels;
                    if (x >= map.min.x && x < map.max.x && y >= map.min.y && y < map.max.y) ++covered;
                }
        EXPECT_GT(truckPixels, 2000) << "the truck is in view";
        EXPECT_EQ(covered, 0);
        camera.changeView();
        frames(30);
    }
}

// Whatever else is on the screen, the area of the countdown shows nothing but the countdown
// (and the world behind it): no panel, no button and no place badge.
TEST_F(RaceScreen, NothingButTheCountdownIsDrawnInItsArea) {
    for (int index : {1, state::scenes::tutorial}) {
        SCOPED_TRACE(index);
        load(index);
        engine::SceneObject& canvas = object("Canvas");
        auto& game = *runtime.findFirst<race::GamePlay>();
        float elapsed = 0.0f;
        for (float at : {0.5f, 1.5f, 2.5f, 3.5f}) {
            SCOPED_TRACE(at);
            seconds(at - elapsed);
            elapsed = at;
            engine::SceneObject* shown = nullptr;
            for (auto& step : game.RaceStart)
                if (step->activeSelf()) shown = step.get();
            ASSERT_NE(shown, nullptr);
            engine::Rect area = engine::canvasRect(*shown);

            std::vector<std::uint8_t> full, alone;
            if (!render(full)) GTEST_SKIP() << "no OpenGL here";
            std::vector<engine::SceneObject*> hidden;
            for (const auto& child : canvas.children())
                if (child.get() != shown && child->activeSelf()) hidden.push_back(child.get());
            std::vector<engine::SpriteRenderer*> badges;
            for (auto* b : runtime.findAll<engine::SpriteRenderer>())
                if (b->enabled()) badges.push_back(b);
            for (auto* o : hidden) o->setActive(false);
            for (auto* b : badges) b->setEnabled(false);
            ASSERT_TRUE(render(alone));
            for (auto* o : hidden) o->setActive(true);
            for (auto* b : badges) b->setEnabled(true);

            int differing = 0;
            for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max.y); ++y)
                for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max.x); ++x)
                    if (!same(full, alone, x, y)) ++differing;
            EXPECT_EQ(differing, 0);
        }
    }
}

}  // namespace

namespace {

TEST_F(RaceScreen, ReadsOutThePlaceAndSpeedAndKeepsBadgesOffThePlayerAndTheMessages) {
    auto& gauges = *runtime.findFirst<scenes::RaceGauges>();
    auto& ranking = *runtime.findFirst<race::RoadPositionSystem>();
    auto badgeShown = [](race::CarHandler& car) {
        return car.labelController->get<engine::SpriteRenderer>()->enabled();
    };
    frames(2);
    EXPECT_EQ(gauges.place->text, "5/5");
    for (auto& car : ranking.cars) EXPECT_FALSE(badgeShown(*car)) << "the countdown is on";

    seconds(race::GamePlay::countdownSeconds + 0.5f);
    object("Racebutton").get<engine::Button>()->press();
    seconds(4.0f);
    EXPECT_GT(std::stoi(gauges.speed->text), 20);
    EXPECT_GT(gauges.speedBar->fillAmount, 0.1f);
    auto& board = *runtime.findFirst<race::LapCounter>();
    board.CrossLine->setEnabled(false);  // the last-lap message of a one-lap race
    frames(1);
    for (std::size_t i = 0; i < ranking.cars.size(); ++i) {
        race::CarHandler& car = *ranking.cars[i];
        bool player = car.object().tag == state::tags::player;
        if (player) {
            EXPECT_EQ(gauges.place->text, std::to_string(i + 1) + "/5");
        }
        EXPECT_EQ(badgeShown(car), !player) << car.object().name;
    }
    board.CrossLine->setEnabled(true);
    frames(1);
    for (auto& car : ranking.cars) EXPECT_FALSE(badgeShown(*car)) << "a lap message is shown";
    board.CrossLine->setEnabled(false);
    // the warning is switched by the trucks' trigger volumes, so it is shown between frames
    object("WrongWayImage").setActive(true);
    gauges.onAfterUpdate();
    for (auto& car : ranking.cars) EXPECT_FALSE(badgeShown(*car)) << "WRONG WAY! is shown";
}

}  // namespace
