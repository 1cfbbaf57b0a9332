#pragma once

#include <gtest/gtest.h>

#include "engine/Ui.h"
#include "race/GamePlay.h"
#include "scenes/GameAssets.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "state/Tags.h"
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

    engine::SceneObject& player() {
        engine::SceneObject* p = runtime.findWithTag(state::tags::player);
        EXPECT_NE(p, nullptr);
        return *p;
    }
    engine::SceneObject& object(const std::string& name) {
        engine::SceneObject* o = runtime.findByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    engine::Button& button(const std::string& name) { return *object(name).get<engine::Button>(); }
    // Past the countdown, with the trucks released.
    void race() { seconds(race::GamePlay::countdownSeconds + 0.5f); }
};

// The same scenes worked from the keyboard and the pad, as a player at the desk does.
class KeyboardScenesTest : public GameScenesTest {
protected:
    void key(const std::string& k, bool down) {
        if (down)
            runtime.input().keyDown(k);
        else
            runtime.input().keyUp(k);
        frames(1);
    }
};

}  // namespace testing_support
