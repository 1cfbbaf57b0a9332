#include <gtest/gtest.h>

#include "GameScenesFixture.h"
#include "engine/Runtime.h"
#include "engine/Ui.h"
#include "state/CrossScene.h"
#include "state/Keys.h"

namespace {

// The game's menu with the first two levels open.
class MenuScene : public testing_support::GameScenesTest {
protected:
    MenuScene() {
        runtime.prefs().setInt(state::keys::User, 1);  // past the name panel
        runtime.prefs().setInt(state::keys::Level(1), 1);
        load(0);
        frames(2);
    }
    engine::SceneObject& object(const std::string& name) {
        engine::SceneObject* o = runtime.findByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    void click(const std::string& name) { object(name).get<engine::Button>()->click(); }
    // Opens the level list on `level`.
    void showLevel(int level) {
        click("PlayButton");
        click("nextbtn");
        state::Menu::levelcounter = level;
        frames(1);
        ASSERT_TRUE(object("levelselection").activeSelf());
    }
    std::string levelTitle(int level) {
        return object("Levels" + std::to_string(level)).child("LevelTitle")->get<engine::TextLabel>()->text;
    }
};

TEST_F(MenuScene, ALevelCardShowsItsLockOnlyWhileTheLevelIsLocked) {
    const bool locked[] = {false, false, true, true};
    showLevel(0);
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        state::Menu::levelcounter = level;
        frames(1);
        engine::SceneObject& card = object("Levels" + std::to_string(level));
        EXPECT_EQ(card.child("LevelLockShown")->activeSelf(), locked[level]);
        EXPECT_GT(card.child("TrackOutline")->children().size(), 30u) << "the track's outline is drawn";
    }
}

TEST_F(MenuScene, RaceCoversTheMenuWithALoadingCardNamingTheTrackThatLoads) {
    struct Case {
        int tutorialDone;
        int level;
        const char* expected;  // null: the title of the level's card; "": no card
    };
    const Case cases[] = {
        {0, 1, "Practice Oval"},  // the first race is the practice
        {1, 1, nullptr},
        {1, 2, ""},  // locked: nothing loads
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        runtime.prefs().setInt(state::keys::TutorialDone, c.tutorialDone);
        load(0);
        frames(2);
        engine::SceneObject& card = object("LoadingCard");
        EXPECT_FALSE(card.activeSelf());
        showLevel(c.level);
        click("nextlevel");
        std::string expected = c.expected ? c.expected : levelTitle(c.level);
        EXPECT_EQ(card.activeSelf(), !expected.empty());
        if (!expected.empty()) {
            EXPECT_EQ(card.child("LevelName")->get<engine::TextLabel>()->text, expected);
        }
    }
}

}  // namespace

namespace {

TEST_F(MenuScene, TheTruckListShowsItsTruckInTheShowroomAndTheGarageGetsItsOwnBack) {
    auto shownTrucks = [&] {
        std::vector<int> shown;
        for (int k = 0; k < 7; ++k)
            if (object("GarageTruck" + std::to_string(k)).activeSelf()) shown.push_back(k);
        return shown;
    };
    click("PlayButton");
    for (int truck : {0, 3, 6}) {
        state::Menu::vehicleCounter = truck;
        frames(1);
        EXPECT_EQ(shownTrucks(), std::vector<int>{truck});
    }
    click("BackButton");
    frames(1);
    EXPECT_EQ(shownTrucks(), std::vector<int>{0}) << "the garage's own choice";
}

}  // namespace
