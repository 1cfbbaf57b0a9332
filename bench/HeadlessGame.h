#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "app/App.h"
#include "engine/Log.h"
#include "state/CrossScene.h"

namespace bench {

// The options of a headless game on the source tree's data with the player's truck on
// autopilot, keeping its store in a fresh folder under the temp folder (the caller removes
// it). Resets the game's cross-scene values, as a fresh start has them.
inline app::AppOptions headlessGame() {
    engine::log::setQuiet(true);
    state::resetStatics();
    app::AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.assetsDir = DUSTLINE_ASSETS;
    options.dataDir =
        std::filesystem::temp_directory_path() / ("dustline-bench-" + std::to_string(std::random_device{}()));
    return options;
}

}  // namespace bench
