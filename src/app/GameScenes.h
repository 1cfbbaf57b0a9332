#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Runtime.h"

namespace app {

// The game's twelve scenes built from the assets folder; `error` names a bad data file.
[[nodiscard]] std::vector<engine::SceneBuilder> gameBuildList(const std::filesystem::path& assetsDir,
                                                              std::string& error);

}  // namespace app
