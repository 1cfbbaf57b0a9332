/*
 * Checks which track file belongs to each build index and how the assets folder is loaded: levels
 * in build order, the tutorial apart from them, and a failed load when a track file is missing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "scenes/GameAssets.h"
#include "state/Scenes.h"
#include "support/TestRuntime.h"

namespace {

struct FileCase {
    int buildIndex;
    const char* file;
};

TEST(GameAssets, NamesTheTrackFileOfEveryLevelAndOfTheTutorialOnly) {
    // The menu and numbers outside the build list give an empty name, not an error.
    const FileCase cases[] = {{state::scenes::menu, ""},
                              {1, "level1.json"},
                              {2, "level2.json"},
                              {10, "level10.json"},
                              {state::scenes::tutorial, "tutorial.json"},
                              {12, ""},
                              {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(scenes::trackFileFor(c.buildIndex), c.file) << c.buildIndex;
}

TEST(GameAssets, LoadsTheLevelsInBuildOrderAndTheTutorialApart) {
    std::string error;
    auto assets = scenes::loadGameAssets(DUSTLINE_ASSETS, error);
    ASSERT_TRUE(assets) << error;
    ASSERT_EQ(assets->levels.size(), static_cast<std::size_t>(state::scenes::levelCount));
    for (int index = state::scenes::firstLevel; index <= state::scenes::lastLevel; ++index) {
        // The levels are stored from zero while build indices start at firstLevel, so that offset
        // is subtracted.
        const auto& level = assets->levels[static_cast<std::size_t>(index - state::scenes::firstLevel)];
        EXPECT_EQ(std::filesystem::path(level.file).filename(), scenes::trackFileFor(index));
    }
    EXPECT_EQ(std::filesystem::path(assets->tutorial.file).filename(), "tutorial.json");
    EXPECT_EQ(scenes::gameBuildList(std::make_shared<const scenes::GameAssets>(*assets)).size(),
              static_cast<std::size_t>(state::scenes::count));
}

TEST(GameAssets, AMissingTrackFileIsNamedInTheError) {
    testing_support::TempDir dir;
    // Works on a temporary copy, because the test deletes a track and the real assets are needed
    // by other tests.
    std::filesystem::copy(DUSTLINE_ASSETS, dir.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(dir / "tracks/level7.json");
    std::string error;
    EXPECT_FALSE(scenes::loadGameAssets(dir.path(), error));
    // The load must also say which file was missing, not just fail.
    EXPECT_NE(error.find("level7.json"), std::string::npos) << error;
}

}  // namespace
