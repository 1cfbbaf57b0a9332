/*
 * Plays races and checks what reaches the screen, partly by reading layout rectangles and partly
 * by rendering frames to pixels. The pixel tests draw the same moment twice, with and without some
 * objects, and treat the differing pixels as what those objects draw. No game time may pass
 * between the two pictures, and whatever was hidden has to be shown again before the race goes on.
 * Pixel tests are skipped where no OpenGL is available, while the tests of the gauges and the
 * mini-map's fit need no rendering.
 */
#include <gtest/gtest.h>

#include <array>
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
        // SDL reads this variable when its video starts, so it has to be set before the first
        // render. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        load(1);
    }

    // The frame as it stands, or false (the test skipped) on a machine without GL.
    bool render(std::vector<std::uint8_t>& rgba) {
        std::string error;
        if (present::renderToPixels(runtime, 1280, 720, rgba, error)) return true;
        // Only an error with this prefix counts as a machine without GL. Another error is recorded
        // as a failure before false is returned, so the caller's skip does not hide it.
        if (error.rfind("cannot draw without a window", 0) != 0) ADD_FAILURE() << error;
        return false;
    }
    static bool same(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x, int y) {
        // Rows are 1280 pixels of four bytes each: pixel (2, 1) starts at (1280 + 2) * 4 = 5128.
        // Alpha is left out of the comparison.
        std::size_t i = (static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 4;
        return a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2];
    }
};

TEST_F(RaceScreen, TheMiniMapStaysOffThePlayersTruckInEveryCameraView) {
    seconds(race::GamePlay::countdownSeconds + 1.0f);
    engine::SceneObject& truck = player();
    engine::SceneObject& canvas = object("Canvas");
    // Read once, before the canvas is hidden. At this size its units are pixels, so it can be
    // compared with x and y below directly.
    engine::Rect map = engine::canvasRect(runtime.findFirst<minimap::MiniMap>()->object());
    auto& camera = *runtime.findFirst<vehicle::RaceCamera>();
    for (int view = 0; view < 3; ++view) {
        SCOPED_TRACE(view);
        // The truck's pixels are those that change when it is taken out of the picture.
        canvas.setActive(false);
        // Both pictures are taken without running a frame in between. If the world moved, its
        // pixels would be counted as the truck's.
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
        // Without this check a truck out of view would cover nothing and the test would pass for
        // the wrong reason.
        EXPECT_GT(truckPixels, 2000) << "the truck is in view";
        EXPECT_EQ(covered, 0);
        camera.changeView();
        // The camera gets 30 frames in its new view before the next picture is taken.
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
        // These are seconds since the scene was loaded. The steps run are the differences, 0.5 and
        // then 1.0 three times, so each picture falls half a second into a whole second.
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
            // Only children that are active now are noted, so restoring them does not show a panel
            // that was hidden before. The countdown step must itself be a direct child of the
            // canvas, or it would vanish with its parent.
            for (const auto& child : canvas.children())
                if (child.get() != shown && child->activeSelf()) hidden.push_back(child.get());
            // The place badges are sprites rather than children of the canvas, so they are
            // switched off separately, and only those now enabled are remembered.
            std::vector<engine::SpriteRenderer*> badges;
            for (auto* b : runtime.findAll<engine::SpriteRenderer>())
                if (b->enabled()) badges.push_back(b);
            for (auto* o : hidden) o->setActive(false);
            for (auto* b : badges) b->setEnabled(false);
            ASSERT_TRUE(render(alone));
            // Put back before the next step, because the same race runs on to the next moment.
            for (auto* o : hidden) o->setActive(true);
            for (auto* b : badges) b->setEnabled(true);

            int differing = 0;
            for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max.y); ++y)
                for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max.x); ++x)
                    if (!same(full, alone, x, y)) ++differing;
            // Any panel, button or badge reaching into the area would change at least one pixel
            // between the two pictures.
            EXPECT_EQ(differing, 0);
        }
    }
}

}  // namespace

namespace {

// On a 21:9 screen the race fills the whole picture: the world reaches both side edges, and
// the readouts and controls are drawn in the corners of that wider picture.
TEST_F(RaceScreen, AtTwentyOneByNineTheWorldReachesBothEdgesAndTheReadoutsTheCorners) {
    runtime.setScreenSize(2520, 1080);
    seconds(race::GamePlay::countdownSeconds + 1.0f);
    // The 2520 x 1080 screen has a canvas of 1680 x 720, so rendering at that size keeps one
    // canvas unit to a pixel.
    const int w = 1680, h = 720;
    engine::SceneObject& canvas = object("Canvas");
    std::vector<std::uint8_t> world, full;
    std::string error;
    canvas.setActive(false);
    if (!present::renderToPixels(runtime, w, h, world, error)) GTEST_SKIP() << "no OpenGL here: " << error;
    canvas.setActive(true);
    ASSERT_TRUE(present::renderToPixels(runtime, w, h, full, error)) << error;
    auto pixel = [&](const std::vector<std::uint8_t>& p, int x, int y) {
        std::size_t i = (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 4;
        return std::array<int, 3>{p[i], p[i + 1], p[i + 2]};
    };
    // The two outermost columns on each side are sampled from the picture without the canvas. A
    // side bar would make them black, and not one pure black pixel is allowed in them.
    for (int x : {0, 1, w - 2, w - 1}) {
        int black = 0;
        for (int y = 0; y < h; ++y)
            if (pixel(world, x, y) == std::array<int, 3>{0, 0, 0}) ++black;
        EXPECT_EQ(black, 0) << "column " << x << " is a bar";
    }
    // each corner's widget is drawn within a hand's width of that corner
    struct Corner {
        const char* name;
        bool right, bottom;
    };
    const Corner corners[] = {{"PlaceBox", false, false},
                              {"pause", true, false},
                              {"Leftbtn", false, true},
                              {"Racebutton", true, true}};
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        engine::Rect r = engine::canvasRect(object(c.name));
        // Distances run from the widget's outer edges to the nearest screen edges. A right-hand
        // widget ending at x = 1650 has dx = 1680 - 1650 = 30.
        float dx = c.right ? static_cast<float>(w) - r.max.x : r.min.x;
        float dy = c.bottom ? static_cast<float>(h) - r.max.y : r.min.y;
        EXPECT_GE(dx, 24.0f);
        EXPECT_LE(dx, 100.0f);
        EXPECT_GE(dy, 24.0f);
        EXPECT_LE(dy, 100.0f);
        // The sample lies 6 pixels inside the widget's corner nearest the screen's corner: a
        // left-hand widget starting at x = 24 is sampled at x = 30.
        int x = static_cast<int>(c.right ? r.max.x - 6 : r.min.x + 6);
        int y = static_cast<int>(c.bottom ? r.max.y - 6 : r.min.y + 6);
        // The two pictures differ only by the canvas, so a changed pixel shows that something is
        // drawn there and not merely laid out.
        EXPECT_NE(pixel(world, x, y), pixel(full, x, y)) << "drawn where it is laid out";
    }
}

TEST_F(RaceScreen, ReadsOutThePlaceAndSpeedAndKeepsBadgesOffThePlayerAndTheMessages) {
    auto& gauges = *runtime.findFirst<scenes::RaceGauges>();
    auto& ranking = *runtime.findFirst<race::RoadPositionSystem>();
    auto badgeShown = [](race::CarHandler& car) {
        return car.labelController->get<engine::SpriteRenderer>()->enabled();
    };
    frames(2);
    // The player starts at the back of the five trucks.
    EXPECT_EQ(gauges.place->text, "5/5");
    for (auto& car : ranking.cars) EXPECT_FALSE(badgeShown(*car)) << "the countdown is on";

    race();
    // The pedal stays pressed for the rest of the test, so the truck keeps driving while the
    // gauges are read.
    button("Racebutton").press();
    seconds(4.0f);
    EXPECT_GT(std::stoi(gauges.speed->text), 20);
    EXPECT_GT(gauges.speedBar->fillAmount, 0.1f);
    auto& board = *runtime.findFirst<race::LapCounter>();
    // While this message is enabled the badges are hidden, so it is switched off first to see them
    // in ordinary racing.
    board.CrossLine->setEnabled(false);  // the last-lap message of a one-lap race
    frames(1);
    for (std::size_t i = 0; i < ranking.cars.size(); ++i) {
        race::CarHandler& car = *ranking.cars[i];
        bool isPlayer = car.object().tag == state::tags::player;
        if (isPlayer) {
            // The ranking's list is kept in running order: index 0 is the leader, so index 2 reads
            // "3/5".
            EXPECT_EQ(gauges.place->text, std::to_string(i + 1) + "/5");
        }
        EXPECT_EQ(badgeShown(car), !isPlayer) << car.object().name;
    }
    board.CrossLine->setEnabled(true);
    // One frame is needed for the badges to follow the change of the message.
    frames(1);
    for (auto& car : ranking.cars) EXPECT_FALSE(badgeShown(*car)) << "a lap message is shown";
    board.CrossLine->setEnabled(false);
    // the warning is switched by the trucks' trigger volumes, so it is shown between frames
    object("WrongWayImage").setActive(true);
    gauges.onAfterUpdate();
    for (auto& car : ranking.cars) EXPECT_FALSE(badgeShown(*car)) << "WRONG WAY! is shown";
}

}  // namespace

namespace {

// On every track, the practice's too, the mini-map shows the whole outline inside its plate,
// a margin in from the edges, and fills most of it.
TEST_F(RaceScreen, TheMiniMapFitsEveryTracksWholeOutlineInsideItsPlate) {
    std::vector<int> tracks{state::scenes::tutorial};
    for (int level = state::scenes::firstLevel; level <= state::scenes::lastLevel; ++level)
        tracks.push_back(level);
    for (int index : tracks) {
        SCOPED_TRACE(index);
        load(index);
        race();  // the map comes with the controls
        auto* shown = runtime.findFirst<minimap::MiniMap>();
        ASSERT_NE(shown, nullptr);
        auto& map = *shown;
        engine::Rect plate = engine::canvasRect(map.object());
        const float margin = 8.0f;
        // Deliberately inside out, with min at the plate's far corner and max at its near one, so
        // the first dot inside the plate sets both ends.
        engine::Rect spread{plate.max, plate.min};
        int dots = 0;
        for (const auto& child : map.object().children()) {
            if (child->name != "TrackDot") continue;
            ++dots;
            ASSERT_TRUE(child->activeSelf()) << "every point of the outline is shown";
            engine::Rect r = engine::canvasRect(*child);
            EXPECT_TRUE(r.min.x >= plate.min.x + margin && r.max.x <= plate.max.x - margin &&
                        r.min.y >= plate.min.y + margin && r.max.y <= plate.max.y - margin)
                << "a dot at " << r.min.x << "," << r.min.y;
            spread.min = glm::min(spread.min, r.min);
            spread.max = glm::max(spread.max, r.max);
        }
        // The map's own count must match the dots found, and the minimum of 30 below keeps a
        // nearly empty outline from passing.
        EXPECT_EQ(dots, map.trackDotCount());
        EXPECT_GT(dots, 30);
        // Only the longer side of the outline has to fill the plate, as a track may be long and
        // narrow. On a plate 200 units wide it must span more than 150, while the margins allow at
        // most 184.
        EXPECT_GT(std::max(spread.size().x, spread.size().y), 0.75f * plate.size().x) << "fills the plate";
    }
}

}  // namespace
