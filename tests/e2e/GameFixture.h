#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "app/App.h"
#include "app/ScriptRunner.h"
#include "frontend/Menu.h"
#include "state/CrossScene.h"
#include "support/TestRuntime.h"

namespace e2e {

// The whole game on a fresh data folder, headless, as `dustline --headless` runs it.
class GameTest : public ::testing::Test {
protected:
    GameTest() {
        engine::log::setQuiet(true);
        state::resetStatics();
        options.headless = true;
        options.assetsDir = DUSTLINE_ASSETS;
        options.dataDir = dir.path();
    }
    std::unique_ptr<app::App> start() {
        auto game = std::make_unique<app::App>(options);
        EXPECT_EQ(game->startError(), "");
        return game;
    }
    // Runs script lines; returns "" or the "FILE:LINE: reason" of the first bad line.
    std::string script(app::App& game, const std::string& text) {
        // named by the process: races run in children forked from one fixture share its folder,
        // and one file for all let a child read another's script
        auto file = dir / ("script-" + std::to_string(getpid()) + ".txt");
        std::ofstream(file) << text;
        app::ScriptRunner runner(game, nullptr);
        std::string error;
        runner.runFile(file, error);
        return error;
    }
    // Level `index` entered as the menu's play button does, with its place and laps set first.
    static void enterLevel(engine::Runtime& rt, int index) {
        state::Menu::levelcounter = index - 1;
        state::Menu::LapsCheck = frontend::Menu::lapsFor(index - 1);
        rt.loadScene(index);
    }
    // Frames until `done` holds or `seconds` of game time have passed; false on time-out.
    template <class Done>
    bool runUntil(app::App& game, float seconds, Done done) {
        int frames = static_cast<int>(seconds / app::App::headlessFrame);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game.runtime().frame(app::App::headlessFrame);
        }
        return done();
    }

    testing_support::TempDir dir;
    app::AppOptions options;
};

}  // namespace e2e
