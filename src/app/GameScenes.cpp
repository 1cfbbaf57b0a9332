#include "app/GameScenes.h"

#include "app/DemoScene.h"

namespace app {

std::vector<engine::SceneBuilder> gameBuildList(const std::filesystem::path&, std::string&) {
    return demoBuildList();
}

}  // namespace app
