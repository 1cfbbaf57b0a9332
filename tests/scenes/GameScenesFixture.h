#pragma once

#include <gtest/gtest.h>

#include "scenes/GameAssets.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "support/TestRuntime.h"

namespace testing_support {

// The game's own scenes, built from the assets folder, on a fresh store with a driver named
// "Ada".
class GameScenesTest : public RuntimeTest {
protected:
    GameScenesTest() {
        state::resetStatics();
        std::string error;
        auto assets = scenes::loadGameAssets(DUSTLINE_ASSETS, error);
        EXPECT_TRUE(assets) << error;
        if (assets)
            runtime.setBuildList(scenes::gameBuildList(std::make_shared<const scenes::GameAssets>(*assets)));
        runtime.prefs().setString(state::keys::Name, "Ada");
    }
    ~GameScenesTest() override { state::resetStatics(); }
};

}  // namespace testing_support
