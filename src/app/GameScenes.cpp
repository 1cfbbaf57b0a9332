/*
 * Loads the game data and hands it to the scene list as shared, read-only assets. An empty list
 * tells the caller that the start failed.
 */
#include "app/GameScenes.h"

#include "scenes/GameAssets.h"

namespace app {

std::vector<engine::SceneBuilder> gameBuildList(const std::filesystem::path& assetsDir, std::string& error) {
    if (assetsDir.empty()) {
        error = "No assets folder found beside the program; pass --assets DIR";
        return {};
    }
    auto assets = scenes::loadGameAssets(assetsDir, error);
    if (!assets) return {};
    return scenes::gameBuildList(std::make_shared<const scenes::GameAssets>(std::move(*assets)));
}

}  // namespace app
