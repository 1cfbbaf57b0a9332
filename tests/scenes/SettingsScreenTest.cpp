/*
 * These tests work the menu's settings screen through simulated keys and button clicks, then check
 * what the choices changed: stored preferences, the audio's master volume, the render quality and
 * the race scene loaded next. The fixture starts each test in the menu scene. The checks that
 * reach into a race load its scene after the choice is made, so they cover the whole way from a
 * row on the screen to the truck or the scenery.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameScenesFixture.h"
#include "engine/Render.h"
#include "frontend/SettingsMenu.h"
#include "state/Options.h"
#include "state/Scenes.h"
#include "vehicle/VehicleController.h"

namespace {

using testing_support::KeyboardScenesTest;

// The menu as a returning player meets it, worked with the keyboard alone.
class SettingsScreen : public KeyboardScenesTest {
protected:
    SettingsScreen() {
        runtime.prefs().setInt(state::keys::User, 1);
        load(state::scenes::menu);
        frames(2);
    }
    void tap(const std::string& k) {
        key(k, true);
        key(k, false);
    }
    // False both for an inactive object and for a name that isn't found, so a false result says
    // little unless the same name is also seen shown in the test.
    bool shown(const std::string& name) {
        auto* o = runtime.findByName(name);
        return o && o->activeInHierarchy();
    }
    std::string focused() {
        engine::Button* b = runtime.buttonFocus().focused(runtime);
        return b ? b->object().name : "";
    }
};

TEST_F(SettingsScreen, OpensFromTheMainMenuAndGoesBackWithEscape) {
    tap("Down");
    EXPECT_EQ(focused(), "PlayButton") << "the first key takes the first button";
    // The first Down only gave PlayButton the focus, so three more reach SettingsButton.
    for (int i = 0; i < 3; ++i) tap("Down");
    ASSERT_EQ(focused(), "SettingsButton");
    tap("Return");
    EXPECT_TRUE(shown("SettingsPanel"));
    EXPECT_FALSE(shown("Menuscreen"));
    tap("Down");
    EXPECT_EQ(focused(), "setting0");
    tap("Escape");
    EXPECT_FALSE(shown("SettingsPanel"));
    EXPECT_TRUE(shown("Menuscreen"));
}

TEST_F(SettingsScreen, EscapeLeavesEveryMenuScreenByItsBackButton) {
    struct Case {
        const char* opener;
        const char* screen;
    };
    const Case cases[] = {{"PlayButton", "truckselection"},
                          {"GarageButton", "garage"},
                          {"DailyButton", "daily"},
                          {"SettingsButton", "settings"}};
    // Each round needs the one before it to have ended on the main menu, where the next opener is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        button(c.opener).click();
        frames(2);
        ASSERT_TRUE(shown(c.screen));
        tap("Escape");
        EXPECT_FALSE(shown(c.screen));
        EXPECT_TRUE(shown("Menuscreen"));
    }
}

TEST_F(SettingsScreen, AKeyBoundThereDrivesTheTruckInTheNextRace) {
    button("SettingsButton").click();
    frames(1);
    tap("Down");   // master volume
    tap("Right");  // the gas key beside it
    ASSERT_EQ(focused(), "bind0");
    tap("Return");
    // Return on the focused binding makes it wait for a key, and the next one pressed becomes the
    // binding.
    tap("G");
    EXPECT_EQ(runtime.prefs().getString("KeyGas"), "G");
    EXPECT_EQ(runtime.findByName("bind0")->child("Text")->get<engine::TextLabel>()->text, "G");

    load(state::scenes::firstLevel);
    race();
    auto& drive = *player().get<vehicle::VehicleController>();
    key("Up", true);
    frames(2);
    EXPECT_EQ(drive.gas, 0.0f) << "the old key no longer drives";
    // Released before G is pressed, so the gas measured next can come from G alone.
    key("Up", false);
    key("G", true);
    frames(2);
    EXPECT_EQ(drive.gas, 1.0f);
    key("G", false);
    frames(2);
    EXPECT_EQ(drive.gas, 0.0f);
}

TEST_F(SettingsScreen, AVolumeChosenThereReachesTheAudioAtOnce) {
    button("SettingsButton").click();
    frames(1);
    tap("Down");
    tap("Return");  // 100% steps round to 0%
    EXPECT_EQ(runtime.audio().master, 0.0f);
    // The pad's button steps the focused row as Return does: from 0% to 10%, heard as 0.1 and
    // stored as the whole number 10.
    tap("PadA");
    EXPECT_FLOAT_EQ(runtime.audio().master, 0.1f);
    EXPECT_EQ(runtime.prefs().getInt(state::options::MasterVolume), 10);
}

// The quality is on the main menu's settings screen only (the pause panel has none), so
// the next thing a player sees after choosing it is the menu, then a race built at it.
TEST_F(SettingsScreen, AGraphicsQualityChosenThereSetsTheSceneryOfTheNextRace) {
    // Counts only the meshes on Scenery's direct children. A missing Scenery fails the test and
    // counts as 0; a fatal assertion can't be used in a lambda that returns a value.
    auto sceneryVertices = [&] {
        std::size_t n = 0;
        engine::SceneObject* scenery = runtime.findByName("Scenery");
        EXPECT_NE(scenery, nullptr);
        if (!scenery) return n;
        for (const auto& part : scenery->children())
            if (auto* r = part->get<engine::MeshRenderer>(); r && r->mesh) n += r->mesh->vertices.size();
        return n;
    };
    const auto& rows = frontend::settingRows();
    auto row = std::find_if(rows.begin(), rows.end(),
                            [](const auto& r) { return r.key == std::string(state::keys::GraphicsQuality); });
    ASSERT_NE(row, rows.end());
    const std::string quality = "setting" + std::to_string(row - rows.begin());
    std::vector<std::size_t> vertices;  // medium, high, low: the order the row steps through
    for (int level : {1, 2, 0}) {
        SCOPED_TRACE(level);
        load(state::scenes::menu);
        frames(2);
        button("SettingsButton").click();
        frames(1);
        // Medium is already set in the first round. Each later round clicks once from the level
        // the previous one left, 1 to 2 and then 2 to 0, so the order of the levels matters.
        if (level != 1) button(quality).click();
        frames(1);
        ASSERT_EQ(runtime.renderSettings().qualityLevel, level);
        load(state::scenes::firstLevel);
        frames(1);
        vertices.push_back(sceneryVertices());
    }
    EXPECT_GT(vertices[1], vertices[0]) << "high is denser than medium";
    EXPECT_LT(vertices[2], vertices[0]) << "low is sparser";
}

}  // namespace
