// The browser's entry: the store's folder is restored from IndexedDB, then the game runs on
// the page's animation frames. `index.html?script=NAME` runs scripts/NAME.txt of the data
// file and writes each `dump` to the console as one JSON line.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/App.h"
#include "app/ScriptRunner.h"
#include "engine/Log.h"
#include "present/Renderer.h"
#include "present/web/WebWindow.h"
#include "web/PageScript.h"
#include "web/StoreSync.h"

namespace {

// One JSON line on the console: what tests and the page read.
void say(const nlohmann::json& line) {
    std::printf("%s\n", line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

struct Game {
    std::unique_ptr<app::App> app;
    std::unique_ptr<web::PageScript> script;
    web::StoreSync store{"/data"};
    bool firstFrame = true;
};
Game game;

void dumpToConsole(const std::string& name, const std::string& text) {
    say({{"dump", name}, {"state", nlohmann::json::parse(text)}});
}

void tick(engine::Runtime& rt, float seconds) {
    if (game.script && !game.script->finished()) {
        game.script->advance();
        if (game.script->finished()) {
            if (game.script->error().empty())
                say({{"script", "done"}});
            else
                say({{"script", "error"}, {"message", game.script->error()}});
        }
    } else {
        rt.frame(seconds);
    }
    game.store.afterFrame();
    if (game.firstFrame) {
        game.firstFrame = false;
        say({{"event", "first-frame"}, {"ms", emscripten_get_now()}});
    }
}

}  // namespace

// The page passes `?script=NAME` as the program's arguments.
std::string scriptName;

// Called once the store's folder holds what IndexedDB kept.
extern "C" EMSCRIPTEN_KEEPALIVE void dustlineStoreRestored() {
    app::AppOptions options;
    options.assetsDir = "/assets";
    options.dataDir = "/data";
    game.app = std::make_unique<app::App>(options);
    if (!game.app->startError().empty()) {
        engine::log::error(game.app->startError());
        say({{"event", "start-error"}, {"message", game.app->startError()}});
        return;
    }
    if (!scriptName.empty()) {
        std::string error;
        game.script = web::PageScript::load(*game.app, scriptName, dumpToConsole, error);
        if (!game.script) {
            say({{"script", "error"}, {"message", error}});
            return;
        }
    }
    present::WebOptions window;
    window.tick = tick;
    window.opened = [](std::string_view renderer) {
        say({{"event", "renderer"}, {"name", renderer}});
        game.app->chooseFirstQuality(present::isSoftwareRasteriser(renderer));
    };
    if (!present::startWebWindow(game.app->runtime(), window))
        say({{"event", "start-error"}, {"message", "no WebGL 2"}});
}

// One script line from the page (`Module._dustlineRunLine`), run after those before it.
extern "C" EMSCRIPTEN_KEEPALIVE void dustlineRunLine(const char* line) {
    if (!game.app) return;
    if (!game.script || !game.script->error().empty())
        game.script = web::PageScript::empty(*game.app, dumpToConsole);
    game.script->append(line);
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--script") scriptName = argv[2];
    web::StoreSync::restore("/data");
    return 0;
}
