/*
 * Plays the headless game through its screens with script lines, then checks the scene objects,
 * the saved prefs and the state:: statics. Each test starts its own app on the fixture's temporary
 * folder, and a script that ran without a bad line returns "", which is why the scripts are
 * compared with it. The statics outlive an app and one game at a time holds the data folder, so a
 * test that starts several games resets the statics and lets go of the old game before the next
 * start.
 */
#include "GameFixture.h"
#include "engine/Ui.h"
#include "frontend/CameraRotateTarget.h"
#include "frontend/Menu.h"
#include "race/CarHandler.h"
#include "race/GamePlay.h"
#include "race/LapCounter.h"

namespace e2e {
namespace {

// A path that finds no object counts as inactive, so an EXPECT_FALSE on it also holds when the
// object does not exist.
bool active(app::App& game, const std::string& path) {
    auto* o = game.runtime().findByName(path);
    return o && o->activeInHierarchy();
}

std::string text(app::App& game, const std::string& name) {
    auto* o = game.runtime().findByName(name, true);
    auto* l = o ? o->get<engine::TextLabel>() : nullptr;
    return l ? l->text : "<none>";
}

TEST_F(GameTest, AFirstStartGoesFromTheNameThroughTheTutorialToABookedRace) {
    auto game = start();
    engine::Runtime& rt = game->runtime();
    ASSERT_EQ(script(*game, "frames 2\n"), "");
    EXPECT_TRUE(active(*game, "Canvas/Name"));
    EXPECT_FALSE(active(*game, "Canvas/menu"));
    EXPECT_EQ(rt.prefs().getInt("Coins"), 1000);  // the garage's first start

    // The race scene loads three seconds after the click on nextlevel, so 3.1 seconds of waiting
    // just passes the delay.
    ASSERT_EQ(
        script(*game,
               "type Ada\nclick GetInput\nclick PlayButton\nclick nextbtn\nclick nextlevel\nwait 3.1\n"),
        "");
    EXPECT_EQ(rt.prefs().getString("Name"), "Ada");
    EXPECT_EQ(rt.prefs().getInt("User"), 1);
    ASSERT_EQ(rt.activeScene().buildIndex(), 11) << "the tutorial comes first";

    ASSERT_EQ(script(*game, "click nextlevel\nwait 3.1\n"), "");
    ASSERT_EQ(rt.activeScene().name(), "Level1");
    EXPECT_EQ(rt.prefs().getInt("T"), 1);
    auto* player = rt.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->name, "Ada");

    ASSERT_EQ(script(*game, "autodrive on\n"), "");
    // The 400 seconds are game time: runUntil turns them into a number of fixed headless frames.
    ASSERT_TRUE(runUntil(*game, 400.0f, [] { return state::GamePlay::RaceFinished; }))
        << "the player never finished";
    // runUntil returns as soon as it sees the flag, without running another frame, so one more
    // goes by before the board, the prefs and the panel are read.
    game->runtime().frame(app::App::headlessFrame);

    // Rows count from 0, and -1 means the name is on no row. Row 2 is third place: it clears the
    // level and brings the coins to 1550. Row 3 leaves them at 1000 and Level1 at 0.
    int place = -1;
    for (int row = 0; row < 5; ++row)
        if (text(*game, "FinishPlayerNameText" + std::to_string(row)) == "Ada") place = row;
    ASSERT_GE(place, 0) << "the player is on the finish board";
    bool cleared = place < 3;
    EXPECT_EQ(rt.prefs().getInt("Level1"), cleared ? 1 : 0);
    EXPECT_EQ(rt.prefs().getInt("Coins"), cleared ? 1000 + 550 : 1000);
    EXPECT_TRUE(active(*game, "Canvas/Results"));

    ASSERT_EQ(script(*game, "wait 4\nclick continuegame\nframes 2\n"), "");
    EXPECT_EQ(rt.activeScene().buildIndex(), 0);
    EXPECT_TRUE(active(*game, "Canvas/menu/truckselection"));
    EXPECT_FALSE(active(*game, "Canvas/menu/Menuscreen"));
    EXPECT_FALSE(active(*game, "Canvas/Name"));
    ASSERT_TRUE(game->shutdown());
    game.reset();

    // a second start of the app skips the name panel and keeps the booking
    state::resetStatics();
    // It starts on the same data folder, so the name, the booking and T can only come from what
    // the first game stored there.
    auto again = start();
    ASSERT_EQ(script(*again, "frames 2\n"), "");
    EXPECT_FALSE(active(*again, "Canvas/Name"));
    EXPECT_TRUE(active(*again, "Canvas/menu/Menuscreen"));
    EXPECT_EQ(again->runtime().prefs().getString("Name"), "Ada");
    EXPECT_EQ(again->runtime().prefs().getInt("Level1"), cleared ? 1 : 0);
    EXPECT_EQ(again->runtime().prefs().getInt("T"), 1);
}

TEST_F(GameTest, TheMenuSellsTrucksAndThePausedRaceStandsStill) {
    auto game = start();
    engine::Runtime& rt = game->runtime();
    // With T already 1 the play button leads to Level1 instead of the tutorial.
    rt.prefs().setInt("T", 1);
    ASSERT_EQ(script(*game, "frames 2\ntype Bo\nclick GetInput\nclick PlayButton\nclick RightPress\n"), "");
    EXPECT_TRUE(active(*game, "buybtn1"));
    EXPECT_FALSE(active(*game, "nextbtn"));
    rt.prefs().setInt("Coins", 100000);
    ASSERT_EQ(script(*game, "click buybtn1\nframes 1\n"), "");
    EXPECT_EQ(rt.prefs().getInt("Truck1"), 1);
    EXPECT_TRUE(active(*game, "nextbtn"));

    // The first wait covers the load and the second outlasts the five-second countdown, so the
    // truck is free to move and only the pause can hold it.
    ASSERT_EQ(script(*game, "click nextbtn\nclick nextlevel\nwait 3.1\nwait 6\nclick pause\n"), "");
    ASSERT_EQ(rt.activeScene().name(), "Level1");
    EXPECT_TRUE(active(*game, "Canvas/pauseScreen"));
    auto* player = rt.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    engine::Vec3 before = player->position();
    // The gas key stays down through the pause and past Resume, so the same held key that moves
    // nothing here has to move the truck afterwards.
    ASSERT_EQ(script(*game, "key down Up\nwait 2\n"), "");
    EXPECT_EQ(player->position(), before);
    EXPECT_EQ(rt.time().timeScale, 0.0f);
    EXPECT_EQ(rt.audio().volume, 0.0f);
    ASSERT_EQ(script(*game, "click Resume\nwait 2\nkey up Up\n"), "");
    EXPECT_GT(glm::length(player->position() - before), 5.0f) << "the gas key drives the truck";
}

TEST_F(GameTest, AFingerHeldOnTheShowroomStopsTheGarageCameraCirclingUntilItLetsGo) {
    auto game = start();
    engine::Runtime& rt = game->runtime();
    ASSERT_EQ(script(*game, "frames 2\ntype Cy\nclick GetInput\nclick GarageButton\nframes 2\n"), "");
    auto* orbit = rt.findFirst<frontend::CameraRotateTarget>();
    ASSERT_NE(orbit, nullptr);
    engine::SceneObject& camera = orbit->object();
    ASSERT_TRUE(orbit->Orbit);

    // the middle of the screen shows the truck, with no widget over it
    const engine::Vec2 showroom(640.0f, 360.0f);
    // The press goes straight to the input and stays down over several frames, until the matching
    // pointerUp at the same point.
    rt.input().pointerDown(showroom);
    ASSERT_EQ(script(*game, "frames 1\n"), "");
    EXPECT_FALSE(orbit->Orbit);
    // Taken after the frame that handled the press, so movement up to that frame does not count
    // against the hold.
    engine::Vec3 held = camera.position();
    ASSERT_EQ(script(*game, "wait 1\n"), "");
    EXPECT_EQ(camera.position(), held);

    rt.input().pointerUp(showroom);
    ASSERT_EQ(script(*game, "wait 1\n"), "");
    EXPECT_TRUE(orbit->Orbit);
    EXPECT_GT(glm::distance(camera.position(), held), 0.1f);

    // the browse buttons still take their own touches
    int shown = state::VehiclesSelection::Counter;
    // Compared with the counter read just before, so the check does not depend on which truck was
    // on show.
    ASSERT_EQ(script(*game, "click RightVehicle\nframes 1\n"), "");
    EXPECT_EQ(state::VehiclesSelection::Counter, shown + 1);
}

// Browsing in the three seconds after RACE! changes nothing about the race: not the closed
// level shown next, nor the unowned truck picked on the way back.
TEST_F(GameTest, WhatIsBrowsedWhileARaceLoadsIsNotRaced) {
    auto game = start();
    engine::Runtime& rt = game->runtime();
    rt.prefs().setInt("T", 1);
    ASSERT_EQ(script(*game,
                     "frames 2\ntype Di\nclick GetInput\nclick PlayButton\nclick nextbtn\nclick nextlevel\n"
                     "wait 1\nclick RightPresslevel\nclick BackButton\nclick RightPress\nframes 2\n"),
              "");
    EXPECT_EQ(rt.prefs().getInt("Truck1"), 0);
    EXPECT_TRUE(active(*game, "buybtn1"));  // the unowned truck is on show
    // One second passed before the browsing, and 2.1 more make 3.1, just past the loading delay.
    ASSERT_EQ(script(*game, "wait 2.1\n"), "");
    ASSERT_EQ(rt.activeScene().name(), "Level1");
    // Counter 0 is the starting truck, not the one browsed to, and LapsCheck 0 means one lap,
    // since it holds the laps less one.
    EXPECT_EQ(state::Menu::vehicleCounter, 0);
    EXPECT_EQ(state::Menu::LapsCheck, 0);
}

// Level10's winner is Vulture. A player who takes that name and comes in last is paid nothing:
// the player's truck waits on the grid until every opponent is home, then drives its laps.
TEST_F(GameTest, APlayerNamedAfterTheWinningOpponentIsBookedByTheirOwnPlace) {
    // the winner of a seeded race, which replays the same with the player named after it
    int laps = frontend::Menu::lapsFor(9) + 1;
    std::string winner;
    std::unique_ptr<app::App> game;
    race::LapCounter* board = nullptr;
    // The first pass learns the winner's name; the second replays the seed with the player
    // carrying it.
    for (const char* name : {"Ada", ""}) {
        // The reset comes before the level, laps and seed are set, or it could wipe them. The
        // level counter starts at 0, so 9 goes with scene 10.
        state::resetStatics();
        state::Menu::levelcounter = 9;
        state::Menu::LapsCheck = laps - 1;
        state::Race::seed = 11;
        game.reset();  // one game at a time holds the data folder
        game = start();
        engine::Runtime& rt = game->runtime();
        rt.prefs().setString("Name", *name ? name : winner);
        rt.prefs().setInt("Coins", 1000);
        rt.loadScene(10);
        ASSERT_EQ(rt.activeScene().name(), "Level10");
        // Opponents are told by tag, because in the second pass the player shares a name with one
        // of them.
        auto opponentsHome = [&] {
            for (auto* car : rt.findAll<race::CarHandler>())
                if (car->object().tag == "AI" && car->currentLap < laps) return false;
            return true;
        };
        ASSERT_TRUE(runUntil(*game, 60.0f + 300.0f * static_cast<float>(laps), opponentsHome));
        board = rt.findFirst<race::LapCounter>();
        ASSERT_NE(board, nullptr);
        // Only the first game is shut down here. The second stays alive after the loop, and board
        // points into it.
        if (*name) {
            winner = board->FinishPlayerNameText[0]->text;
            ASSERT_TRUE(game->shutdown());
        }
    }
    engine::Runtime& rt = game->runtime();
    EXPECT_EQ(board->FinishPlayerNameText[0]->text, winner);
    // The autopilot takes over only now, with every opponent home, which makes fifth place
    // certain.
    rt.settings().set("autoplay", "true");
    ASSERT_TRUE(
        runUntil(*game, 300.0f * static_cast<float>(laps), [] { return state::GamePlay::RaceFinished; }));
    ASSERT_EQ(script(*game, "frames 2\n"), "");

    // Rows 0 and 4 now show the same name. A booking that looked the player up by name would find
    // row 0 and pay for a win.
    EXPECT_EQ(board->FinishPlayerNameText[4]->text, winner);
    EXPECT_EQ(rt.prefs().getInt("Coins"), 1000);
    EXPECT_FALSE(rt.prefs().has("Level10"));
    EXPECT_TRUE(active(*game, "Canvas/Results"));
}

// Once the player has finished, the results panel stands alone: nothing else that is still
// drawn lies under it, on a 16:9 screen or a 21:9 one.
TEST_F(GameTest, TheResultsPanelCoversNothingStillShownAfterTheFinish) {
    struct Screen {
        int w, h;
    };
    for (const Screen& screen : {Screen{1280, 720}, Screen{2520, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h));
        state::resetStatics();
        auto game = start();
        engine::Runtime& rt = game->runtime();
        ASSERT_EQ(script(*game, "frames 2\n"), "");
        // The size is set before the race scene loads, so the level is entered with it.
        rt.setScreenSize(screen.w, screen.h);
        rt.loadScene(1);
        rt.settings().set("autoplay", "true");
        ASSERT_TRUE(runUntil(*game, 400.0f, [&] {
            return state::GamePlay::RaceFinished && active(*game, "Canvas/Results");
        })) << "the results never showed";
        ASSERT_EQ(script(*game, "frames 2\n"), "");
        engine::SceneObject& results = *rt.findByName("Canvas/Results");
        engine::Rect panel = engine::canvasRect(results);
        std::vector<std::string> under;
        rt.forEachActive([&](engine::SceneObject& o) {
            // Walking up the parents leaves out the panel itself and everything inside it.
            for (const engine::SceneObject* p = &o; p; p = p->parent())
                if (p == &results) return true;
            auto* img = o.get<engine::Image>();
            auto* label = o.get<engine::TextLabel>();
            // A fully transparent image or an empty label shows nothing, so neither counts as
            // drawn.
            bool drawn = (img && img->enabled() && img->color.a > 0.0f) ||
                         (label && label->enabled() && !label->text.empty());
            if (!drawn || !o.get<engine::UiRect>()) return true;
            engine::Rect r = engine::canvasRect(o);
            // The comparisons are strict, so rectangles that only share an edge do not overlap:
            // one ending at x 100 is clear of a panel starting at 100.
            if (r.min.x < panel.max.x && panel.min.x < r.max.x && r.min.y < panel.max.y &&
                panel.min.y < r.max.y)
                under.push_back(o.name);
            return true;
        });
        // Comparing whole lists makes a failure print the names of the objects under the panel.
        EXPECT_EQ(under, std::vector<std::string>{});
        ASSERT_TRUE(game->shutdown());
    }
}

}  // namespace
}  // namespace e2e
