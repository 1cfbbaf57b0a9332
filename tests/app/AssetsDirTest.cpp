/*
 * Checks how the program finds its data folder from the path of its own executable. Each test
 * builds an install layout under a temporary root, or uses the test binary's own path, and
 * compares the ordered candidates and the folder chosen from them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/AssetsDir.h"
#include "support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;

class AssetsDirTest : public testing::Test {
protected:
    // settings.json is what makes a folder count as the data folder, so a stub with empty braces
    // is enough.
    void makeData(const fs::path& dir) {
        fs::create_directories(dir);
        std::ofstream(dir / "settings.json") << "{}";
    }
    testing_support::TempDir temp;
    // Symbolic links in the temporary path are resolved so that paths compare equal. It is
    // initialised from `temp`, which must stay declared above it.
    const fs::path root = fs::canonical(temp.path());
};

TEST_F(AssetsDirTest, AnInstalledProgramFindsTheDataBesideItsOwnFolder) {
    makeData(root / "usr" / "share" / "dustline");
    std::string error;
    EXPECT_EQ(app::findAssetsDir(root / "usr" / "bin" / "dustline", error),
              root / "usr" / "share" / "dustline");
    EXPECT_EQ(error, "");
}

TEST_F(AssetsDirTest, AProgramInItsBuildFolderFindsTheSourceTreesData) {
    // The test binary stands in for a program in its build folder, which adds the source tree as
    // second candidate.
    fs::path self = app::selfExecutable("");
    std::vector<fs::path> tried = app::assetsCandidates(self);
    ASSERT_EQ(tried.size(), 3u);
    EXPECT_EQ(tried[0], self.parent_path().parent_path() / "share" / "dustline");
    EXPECT_EQ(tried[1], fs::path(DUSTLINE_ASSETS));
    std::string error;
    EXPECT_EQ(app::findAssetsDir(self, error), fs::path(DUSTLINE_ASSETS));
}

TEST_F(AssetsDirTest, AProgramOutsideItsBuildFolderNeverReadsTheSourceTree) {
    std::vector<fs::path> tried = app::assetsCandidates(root / "bin" / "dustline");
    ASSERT_EQ(tried.size(), 2u);
    EXPECT_EQ(tried[0], root / "share" / "dustline");
    EXPECT_TRUE(tried[1].is_absolute()) << tried[1];
}

TEST_F(AssetsDirTest, AFolderWithoutSettingsDoesNotCountAndTheErrorNamesEveryPlaceTried) {
    fs::create_directories(root / "share" / "dustline");
    // Another data file is present, so the folder is refused for its missing settings.json and not
    // for being empty.
    std::ofstream(root / "share" / "dustline" / "trucks.json") << "{}";
    fs::path exe = root / "bin" / "dustline";
    std::string error;
    fs::path found = app::findAssetsDir(exe, error);
    // the folder chosen at build time is the last resort and may hold an installed game
    if (!found.empty()) {
        EXPECT_EQ(found, app::assetsCandidates(exe).back());
        GTEST_SKIP() << "a game is installed in " << found;
    }
    for (const fs::path& dir : app::assetsCandidates(exe))
        EXPECT_NE(error.find("\n  " + dir.string()), std::string::npos) << error;
    EXPECT_NE(error.find("--assets"), std::string::npos) << error;
}

}  // namespace
