#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/Dump.h"
#include "support/TestRuntime.h"

using testing_support::TempDir;

namespace {

class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() {
        engine::log::setQuiet(true);
        options.headless = true;
        options.demo = true;
        options.dataDir = dir.path();
    }
    std::filesystem::path write(const std::string& text) {
        auto file = dir / "script.txt";
        std::ofstream(file) << text;
        return file;
    }
    // Runs `text` as a script; returns the error ("" when it ran through).
    std::string run(app::App& game, const std::string& text) {
        app::ScriptRunner runner(game, nullptr);
        std::string error;
        runner.runFile(write(text), error);
        return error;
    }
    TempDir dir;
    app::AppOptions options;
};

TEST_F(ScriptRunnerTest, ClickActsOnTheNamedButtonWithinAFrame) {
    app::App game(options);
    ASSERT_EQ(run(game, "frames 2\nclick DemoButton\nclick DemoButton\nframes 1\n"), "");
    EXPECT_EQ(game.runtime().prefs().getInt("DemoClicks"), 2);
    EXPECT_EQ(game.runtime().time().frameCount, 5);
}

TEST_F(ScriptRunnerTest, BadLinesStopWithFileLineAndReason) {
    struct Case {
        std::string script;
        int line;
        std::string reason;
    } cases[] = {
        {"frames 1\nfly away\n", 2, "unknown command 'fly'"},
        {"# comment\n\nclick Nowhere\n", 3, "no active object named Nowhere"},
        {"click LockedButton\n", 1, "button LockedButton is not interactable"},
        {"click DemoLabel\n", 1, "DemoLabel has no button"},
        {"frames -3\n", 1, "frames needs a whole number, got '-3'"},
        {"wait soon\n", 1, "wait needs seconds, got 'soon'"},
        {"key sideways X\n", 1, "key needs 'down KEY' or 'up KEY'"},
        {"autodrive maybe\n", 1, "autodrive needs on or off"},
        {"screenshot shot.png\n", 1, "screenshots are not available in this build"},
    };
    for (const auto& c : cases) {
        app::App game(options);
        std::string expected = (dir / "script.txt").string() + ":" + std::to_string(c.line) + ": " + c.reason;
        EXPECT_EQ(run(game, c.script), expected) << c.script;
    }
}

TEST_F(ScriptRunnerTest, ALockedButtonIsNeverClicked) {
    app::App game(options);
    run(game, "click LockedButton\n");
    game.runtime().frame(app::App::headlessFrame);
    EXPECT_EQ(game.runtime().prefs().getInt("DemoClicks"), 0);
}

TEST_F(ScriptRunnerTest, TypeFillsTheFirstActiveTextField) {
    app::App game(options);
    ASSERT_EQ(run(game, "type  Ada Lovelace\n"), "");
    auto* field = game.runtime().findFirst<engine::TextInput>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text, "Ada Lovelace");
}

TEST_F(ScriptRunnerTest, DumpWritesTheWholeStateAsJson) {
    app::App game(options);
    game.runtime().prefs().setString("Name", "007");
    auto file = dir / "state.json";
    ASSERT_EQ(run(game, "frames 3\nclick DemoButton\ndump " + file.string() + "\n"), "");
    std::ifstream in(file);
    nlohmann::json d = nlohmann::json::parse(in);
    EXPECT_EQ(d["frame"], 4);
    EXPECT_EQ(d["scene"]["name"], "Demo");
    EXPECT_EQ(d["scene"]["buildIndex"], 0);
    EXPECT_EQ(d["timeScale"], 1.0);
    EXPECT_EQ(d["volume"], 1.0);
    EXPECT_EQ(d["prefs"]["DemoClicks"], 1);
    EXPECT_EQ(d["prefs"]["Name"], "007");  // a string stays a string
    EXPECT_EQ(d["statics"]["Menu.LapsCheck"], 0);
    EXPECT_EQ(d["statics"]["GamePlay.RaceFinished"], false);

    const nlohmann::json* label = nullptr;
    const nlohmann::json* locked = nullptr;
    for (const auto& o : d["objects"]) {
        if (o["path"] == "DemoLabel") label = &o;
        if (o["path"] == "LockedButton") locked = &o;
    }
    ASSERT_TRUE(label && locked);
    EXPECT_EQ((*label)["text"], "Clicks: 1");
    EXPECT_EQ((*label)["active"], true);
    EXPECT_EQ((*label)["enabled"], true);
    EXPECT_EQ((*locked)["interactable"], false);
    EXPECT_EQ((*locked)["fill"], 1.0);
    EXPECT_EQ((*label)["position"].size(), 3u);
}

TEST_F(ScriptRunnerTest, ShutdownSavesTheStore) {
    {
        app::App game(options);
        run(game, "click DemoButton\n");
        game.shutdown();
    }
    engine::PreferenceStore reopened(dir / "prefs.sqlite");
    EXPECT_EQ(reopened.getInt("DemoClicks"), 1);
}

TEST_F(ScriptRunnerTest, TriggersRunInTheDemoScene) {
    app::App game(options);
    ASSERT_EQ(run(game, "wait 4\n"), "");
    EXPECT_GE(game.runtime().prefs().getInt("DemoGatePasses"), 1);
}

}  // namespace
