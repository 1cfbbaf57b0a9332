#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>
#include <limits>
#include <memory>

#include "app/App.h"
#include "app/AssetsDir.h"
#include "app/ScriptRunner.h"
#include "engine/Log.h"
#ifdef DUSTLINE_HAS_WINDOW
#include "present/Renderer.h"
#include "present/Screenshot.h"
#include "present/Window.h"
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Blocks of a level (its meshes before upload, the rasteriser's copies, textures) come and
    // go with each race. Left to itself the allocator raises its bar for what it maps on its
    // own after the first such block is freed, and later ones then stay in the heap for the
    // rest of the run; a fixed bar gives them back when freed. Two arenas serve the few
    // threads (music, sound, the rasteriser's) without one heap each.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
    // the window reports how long the start took; a build without one has nothing to tell
    [[maybe_unused]] const auto started = std::chrono::steady_clock::now();
    app::AppOptions opt;
    CLI::App cli{"Dustline: truck racing"};
    cli.add_flag("--headless", opt.headless, "Run without a window");
    cli.add_option("--frames", opt.frames, "Frames to run, then quit")
        ->check(CLI::Validator(
            [](std::string& text) {
                long frames = 0;
                std::string reason;
                return app::parseFrameCount(text, frames, reason) ? std::string() : reason;
            },
            "0.." + std::to_string(app::maxFrames)));
    cli.add_option("--data-dir", opt.dataDir, "Folder of the saved progress");
    cli.add_option("--assets", opt.assetsDir, "Folder of the game data");
    cli.add_option("--script", opt.script, "Commands to run, one a line")->check(CLI::ExistingFile);
    cli.add_flag("--autoplay", opt.autoplay, "A computer driver drives the player's truck");
    cli.add_option("--seed", opt.raceSeed,
                   "Computer drivers' dice for every race, to drive one again exactly")
        ->check(CLI::Validator(
            [](std::string& text) {
                int seed = 0;
                std::string reason;
                return app::parseRaceSeed(text, seed, reason) ? std::string() : reason;
            },
            "1.." + std::to_string(std::numeric_limits<int>::max())));
    cli.add_flag("--fps", opt.fps, "Show the frame rate");
    cli.add_flag("--demo", opt.demo, "Run the small demonstration scene");
    std::string frameLog, quality;
    int fps = 60;
    cli.add_option("--frame-log", frameLog, "Write every frame's time to FILE when the window closes");
    cli.add_option("--max-fps", fps,
                   "Frames per second the window keeps to; 0 draws as fast as it can, without vsync")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--quality", quality, "Graphics quality, kept for later runs")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    bool windowAfterScript = false;
    cli.add_flag("--window-after-script", windowAfterScript,
                 "Open the window where the script left the game (measuring a race in the window)");
    std::vector<std::string> sets;
    cli.add_option("--set", sets, "Setting KEY=VALUE (repeatable)");
    CLI11_PARSE(cli, argc, argv);

    for (const auto& s : sets) {
        auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "--set " << s << ": expected KEY=VALUE\n";
            return 2;
        }
        opt.settings.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }
    if (opt.assetsDir.empty()) {
        std::string error;
        opt.assetsDir = app::findAssetsDir(app::selfExecutable(argv[0]), error);
        // the demonstration scene needs no data files
        if (opt.assetsDir.empty() && !opt.demo) {
            std::cerr << error << "\n";
            return 2;
        }
    }
    // warnings and errors (a store set aside, nothing saved) reach the player of a headless run too
    if (opt.headless) engine::log::setConsoleLevel(engine::LogLevel::Warning);
    // before the window's library installs its own, which would only close the window
    app::App::installStopSignals();

    app::App game(opt);
    if (!game.startError().empty()) {
        std::cerr << game.startError() << "\n";
        return 2;
    }
    if (!quality.empty()) game.setQuality(quality == "low" ? 0 : quality == "medium" ? 1 : 2);
    int status = 0;
#ifdef DUSTLINE_HAS_WINDOW
    present::WindowOptions window;
    window.screenshotDir = game.dataDir();  // F12
    window.beforeFrame = [](engine::Runtime&) { return app::App::stopSignal() == 0; };
    window.maxFrames = opt.frames;
    window.frameLog = frameLog;
    window.framesPerSecond = fps;
    window.started = started;
    window.opened = [&game](std::string_view renderer) {
        game.chooseFirstQuality(present::isSoftwareRasteriser(renderer));
    };
#endif
    if (!opt.script.empty()) {
        app::ScriptRunner::Screenshot screenshot;
#ifdef DUSTLINE_HAS_WINDOW
        screenshot = present::saveScreenshot;
#endif
        app::ScriptRunner runner(game, screenshot);
#ifdef DUSTLINE_HAS_WINDOW
        // Without --headless the script drives the window a player sees: its frames, input,
        // mixer and sound device. Closing the window ends the game, and so the script.
        std::unique_ptr<present::GameWindow> shown;
        if (!opt.headless) {
            shown = std::make_unique<present::GameWindow>(game.runtime(), window);
            if (!shown->open()) status = 1;
            runner.setStep([&](long n) {
                if (!shown->run(n)) game.runtime().platform().quit();
            });
            runner.setWait([&](double seconds) {
                if (!shown->runFor(seconds)) game.runtime().platform().quit();
            });
        }
#endif
        std::string error;
        if (status == 0 && !runner.runFile(opt.script, error)) {
            std::cerr << error << "\n";
            status = 2;
        }
    }
    const bool carryOn = status == 0 && (opt.script.empty() || windowAfterScript);
    if (!carryOn) {
        // the script was the whole run
    } else if (opt.headless) {
        game.runHeadless(opt.frames);
    } else {
#ifdef DUSTLINE_HAS_WINDOW
        status = present::runWindow(game.runtime(), window);
#else
        std::cerr << "This build has no window; run with --headless\n";
        status = 2;
#endif
    }
    // what this session changed is lost: the run fails, with a word on the console
    if (!game.shutdown()) {
        const std::filesystem::path file = game.storeFile();
        std::cerr << "Progress could not be saved" << (file.empty() ? std::string() : " to " + file.string())
                  << "\n";
        if (status == 0) status = 1;
    }
    // stopped by a signal: saved and closed as on quitting, but the caller learns why
    if (int signal = app::App::stopSignal()) return 128 + signal;
    return status;
}
