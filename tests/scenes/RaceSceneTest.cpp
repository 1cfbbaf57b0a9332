/*
 * Runs the game's own race scenes and checks that their parts work together: trucks, ranking,
 * cameras, sounds, results and screen layout. Most tests load a scene, call race() to get past the
 * countdown, act through the on-screen buttons, let frames pass and read the components. The tests
 * of the finish set the player's row and the finished flag by hand instead of driving the laps.
 * That flag is static and outlives a scene, so loops over several races reset the statics between
 * them.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameScenesFixture.h"
#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "engine/Ui.h"
#include "frontend/TutorialScene.h"
#include "minimap/MiniMap.h"
#include "race/CarHandler.h"
#include "race/GamePlay.h"
#include "race/LapCounter.h"
#include "race/RoadPositionSystem.h"
#include "scenes/GameAssets.h"
#include "scenes/RaceSoundCues.h"
#include "scenes/ResultsPanel.h"
#include "scenes/TruckSound.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "state/Scenes.h"
#include "state/Tags.h"
#include "vehicle/PhysicsWorld.h"
#include "vehicle/RaceCamera.h"
#include "vehicle/Terrain.h"
#include "vehicle/VehicleController.h"

namespace {

// The game's own race scenes.
using RaceScene = testing_support::GameScenesTest;

TEST_F(RaceScene, EveryLevelAndTheTutorialWireTheScreenToTheRaceAndThePlayersTruck) {
    // Running up to the tutorial covers every level only while the tutorial's index comes after
    // theirs.
    for (int index = state::scenes::firstLevel; index <= state::scenes::tutorial; ++index) {
        SCOPED_TRACE(index);
        // Clears what the previous pass left in the state shared between scenes.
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
        // The tutorial has the player alone on the track, yet its screen keeps the same five rows
        // of names as a full race.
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

TEST_F(RaceScene, HoldsTheGroundOfTheTrackRacedOnlyWhileTheRaceLasts) {
    for (int index : {state::scenes::lastLevel, state::scenes::tutorial}) {
        SCOPED_TRACE(index);
        load(index);
        race();
        // A weak pointer watches the ground without owning it; a shared one would keep it alive
        // and defeat the test.
        std::weak_ptr<const vehicle::Terrain> ground = runtime.findFirst<vehicle::PhysicsWorld>()->terrain();
        // An empty weak pointer also counts as expired, so this makes sure there was a ground to
        // let go of.
        ASSERT_FALSE(ground.expired());
        load(state::scenes::menu);
        frames(2);
        // neither the menu nor its list of tracks keeps the ground of a race
        EXPECT_TRUE(ground.expired());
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
    // The steering is let go while the gas stays down, so the second half of the drive builds up
    // speed and distance.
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

TEST_F(RaceScene, TheCountdownBeepsThenThePlayersEngineRevsThroughTheGears) {
    load(1);
    engine::Audio& audio = runtime.audio();
    // The clock runs on from the load: 1.5 s here, 4.5 s at the check for three beeps and 5.5 s at
    // the go signal.
    seconds(1.5f);
    EXPECT_EQ(audio.playCount("countdown"), 0) << "READY is silent";
    seconds(3.0f);
    EXPECT_EQ(audio.playCount("countdown"), 3) << "3, 2, 1";
    EXPECT_EQ(audio.playCount("go"), 0);
    seconds(1.0f);
    EXPECT_EQ(audio.playCount("go"), 1);

    auto& sound = *player().get<engine::EngineSound>();
    auto& box = *player().get<scenes::TruckSound>();
    EXPECT_LT(sound.rpm, 0.05f) << "idling on the grid";
    button("Racebutton").press();
    int shifts = 0, gear = box.gear();
    float lastRpm = sound.rpm, topRpm = 0.0f;
    // Eight seconds at 60 frames a second, taken one frame at a time so that every gear change can
    // be compared with the frame just before it.
    for (int i = 0; i < 8 * 60; ++i) {
        frames(1);
        if (box.gear() > gear) {
            ++shifts;
            // lastRpm still holds the previous frame's value here, because it is updated only
            // after this check.
            EXPECT_LT(sound.rpm, lastRpm) << "an upshift drops the revs";
        }
        gear = box.gear();
        lastRpm = sound.rpm;
        topRpm = std::max(topRpm, sound.rpm);
    }
    EXPECT_GE(shifts, 2);
    EXPECT_GT(topRpm, 0.8f);
    EXPECT_GT(sound.load, 0.9f);

    // every truck has an engine of its own make: not all sound alike
    std::set<std::pair<float, float>> characters;
    // The set drops duplicates, so more than one entry means at least two trucks differ in pitch
    // or roughness.
    for (auto* e : runtime.findAll<engine::EngineSound>()) characters.insert({e->idleHz, e->roughness});
    EXPECT_GT(characters.size(), 1u);
}

TEST_F(RaceScene, ALostRaceStopsTheMusicForTheJingleAtOnceAWinAfterTheCount) {
    // Rows count from zero: row 4 is fifth place and loses, row 0 is first and wins. The first
    // three rows get the winning jingle.
    for (int row : {4, 0}) {
        SCOPED_TRACE(row);
        load(1);
        race();
        auto& cues = *runtime.findFirst<scenes::RaceSoundCues>();
        ASSERT_TRUE(cues.music);
        // The row is set before any frame sees the finished flag, so the cues already know the
        // place when they react to it.
        player().get<race::CarHandler>()->finishRow = row;
        state::GamePlay::RaceFinished = true;
        frames(2);
        const char* jingle = row < 3 ? "jingle-win" : "jingle-lose";
        if (row < 3) {
            EXPECT_EQ(runtime.audio().playCount(jingle), 0) << "not while the coins count";
            EXPECT_TRUE(cues.music->enabled());
            // A winner's jingle waits for the coins to be counted, so the checks shared by both
            // cases come four seconds later for a win.
            seconds(4.0f);
            // With the volume at zero the jingle cannot be judged by loudness, hence the play
            // count.
            EXPECT_EQ(runtime.audio().volume, 0.0f) << "the race muted itself";
        }
        EXPECT_EQ(runtime.audio().playCount(jingle), 1);
        EXPECT_FALSE(cues.music->enabled());
        // The finished flag is still set during these frames, and it must not start the jingle a
        // second time.
        frames(10);
        EXPECT_EQ(runtime.audio().playCount(jingle), 1) << "once";
        // Otherwise the next race would load with the finished flag still set.
        state::resetStatics();
    }
}

TEST(ResultsPanel, WritesTimesToTheHundredthAndPlacesAsOrdinals) {
    // Times are rounded, not cut: 31.254 gives .25 and 31.256 gives .26. The rounding carries into
    // the minutes, so 59.999 becomes 1:00.00 and not 0:60.00. 754.5 is 12 * 60 + 34.5.
    const std::pair<float, const char*> times[] = {{31.254f, "0:31.25"},
                                                   {31.256f, "0:31.26"},
                                                   {0.0f, "0:00.00"},
                                                   {59.999f, "1:00.00"},
                                                   {754.5f, "12:34.50"}};
    for (const auto& [seconds, text] : times) EXPECT_EQ(scenes::ResultsPanel::hundredths(seconds), text);
    // 11, 12 and 13 take "th" despite their last digit, while 21 and 22 go back to "st" and "nd".
    const std::pair<int, const char*> places[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},
                                                  {4, "4th"},   {11, "11th"}, {12, "12th"},
                                                  {13, "13th"}, {21, "21st"}, {22, "22nd"}};
    for (const auto& [place, text] : places) EXPECT_EQ(scenes::ResultsPanel::ordinal(place), text);
}

TEST_F(RaceScene, TheResultsSayThePlaceTheRewardAndTheBalanceAndHideTheLivePlace) {
    struct Case {
        int row;
        const char* headline;
        bool paid;  // the reward is paid and the coin counter shows instead of the plain balance
    };
    // Row 2 is the last place that is paid, so the cases cover the win, the edge of the podium and
    // a place without a reward.
    const Case cases[] = {
        {0, "You win!", true}, {2, "3rd place: on the podium", true}, {4, "5th place", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Set afresh for each case, so a reward paid in one does not shift the balance expected in
        // the next.
        runtime.prefs().setInt(state::keys::Coins, 1000);
        load(1);
        race();
        auto& said = *runtime.findFirst<scenes::ResultsPanel>();
        const int reward = runtime.findFirst<race::GamePlay>()->rewardCoins;
        // With a reward of zero, the paid and unpaid cases would show the same numbers.
        ASSERT_GT(reward, 0);
        ASSERT_EQ(said.livePlaces.size(), 4u) << "the place, the running order, the lap and the clock";
        for (auto& shown : said.livePlaces) ASSERT_TRUE(shown && shown->activeSelf());
        player().get<race::CarHandler>()->finishRow = c.row;
        state::GamePlay::RaceFinished = true;
        frames(2);
        EXPECT_EQ(said.headline->text, c.headline);
        EXPECT_EQ(said.reward->text, "+" + std::to_string(c.paid ? reward : 0));
        EXPECT_EQ(said.counter->object().activeSelf(), c.paid);
        EXPECT_EQ(said.balance->object().activeSelf(), !c.paid);
        // The text is checked in the paid cases too, although the balance is hidden there behind
        // the counter: it must already hold the sum with the reward.
        EXPECT_EQ(said.balance->text, std::to_string(1000 + (c.paid ? reward : 0)))
            << "the balance after the race";
        for (auto& shown : said.livePlaces) EXPECT_FALSE(shown->activeSelf());
        state::resetStatics();
    }
}

// From 16:9 to 21:9 the race screen uses the whole width: readouts and controls keep to the
// corners, inside a margin, the messages and panels to the centre, and nothing is cut off.
TEST_F(RaceScene, OnEveryScreenShapeTheReadoutsKeepToTheCornersAndTheMessagesToTheCentre) {
    load(1);
    frames(1);
    struct Shape {
        int w, h;
        float canvasWidth;
    };
    // The canvas stays 720 units high and widens with the screen, but never below 1280 in these
    // shapes. 2400 x 1080 gives 2400 * 720 / 1080 = 1600, while 1280 x 1024 would give 900 and is
    // held at 1280.
    const Shape shapes[] = {{1280, 720, 1280},  {1920, 1080, 1280}, {2400, 1080, 1600},
                            {2520, 1080, 1680}, {1680, 720, 1680},  {1280, 1024, 1280}};
    struct Corner {
        const char* name;
        bool right, bottom;
    };
    const Corner corners[] = {{"PlaceBox", false, false},  {"pause", true, false},
                              {"MiniMap", true, false},    {"Leftbtn", false, true},
                              {"Racebutton", true, true},  {"Nosbtn", true, true},
                              {"brakebutton", true, true}, {"Rightbtn", false, true}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        // The scene is not loaded again between shapes, so the layout has to follow a change of
        // size while it is running.
        runtime.setScreenSize(shape.w, shape.h);
        const float w = runtime.canvasSize().x;
        ASSERT_FLOAT_EQ(w, shape.canvasWidth);
        for (const Corner& c : corners) {
            SCOPED_TRACE(c.name);
            engine::Rect r = engine::canvasRect(*runtime.findByName(c.name));
            float dx = c.right ? w - r.max.x : r.min.x;
            float dy = c.bottom ? 720.0f - r.max.y : r.min.y;
            // Only the nearer of the two edges counts, since several controls share a corner and
            // some stand further in along one side.
            EXPECT_GE(std::min(dx, dy), 24.0f) << "inside the margin";
            EXPECT_LE(std::min(dx, dy), 100.0f) << "in its corner";
            // This also holds for the 1280 x 1024 shape, whose canvas has the same width.
            if (w == 1280.0f) {
                EXPECT_FLOAT_EQ(std::min(dx, dy), 24.0f) << "16:9 as it always was";
            }
        }
        // Looked up by name because some of these, such as the pause panel, are hidden now; their
        // layout must be right before they are shown.
        for (const char* centred :
             {"CrossLine", "WrongWayImage", "RaceStartREADY", "pauseScreen", "Results", "TopBar"})
            EXPECT_NEAR(engine::canvasRect(*runtime.findByName(centred)).center().x, 0.5f * w, 0.01f)
                << centred;
        // the lap times keep a gap to the readouts and the running order around them
        engine::Rect times = engine::canvasRect(*runtime.findByName("RaceInfo"));
        for (const char* beside : {"PlaceBox", "LaptextBox", "Places", "TopBar", "MiniMap"}) {
            engine::Rect r = engine::canvasRect(*runtime.findByName(beside));
            // A gap of 16 units on any one side is enough. If the lap times end at x = 400, a box
            // starting at x = 416 is clear of them whatever its height.
            bool apart = times.max.x + 16.0f <= r.min.x || r.max.x + 16.0f <= times.min.x ||
                         times.max.y + 16.0f <= r.min.y || r.max.y + 16.0f <= times.min.y;
            EXPECT_TRUE(apart) << "the lap times crowd " << beside;
        }
        runtime.forEachActive([&](engine::SceneObject& o) {
            // Objects without a UI rectangle, such as the trucks, have no place on the canvas to
            // check.
            if (!o.get<engine::UiRect>()) return true;
            engine::Rect r = engine::canvasRect(o);
            EXPECT_TRUE(r.min.x >= 0.0f && r.max.x <= w && r.min.y >= 0.0f && r.max.y <= 720.0f)
                << o.name << " is cut off";
            return true;
        });
    }
}

TEST_F(RaceScene, TheCameraAndPauseButtonsReachTheRace) {
    load(1);
    race();
    auto& camera = *runtime.findFirst<vehicle::RaceCamera>();
    int view = camera.view();
    button("Camerabtn").click();
    // The remainder wraps the last view round to the first, so the check holds whichever view the
    // race starts in.
    EXPECT_EQ(camera.view(), (view + 1) % vehicle::RaceCamera::viewCount);
    button("pause").click();
    EXPECT_EQ(runtime.time().timeScale, 0.0f);
    EXPECT_TRUE(runtime.findByName("pauseScreen")->activeSelf());
    // The button has to work while the time scale is zero, as it is the way out of the pause here.
    button("Resume").click();
    EXPECT_EQ(runtime.time().timeScale, 1.0f);
}

}  // namespace
