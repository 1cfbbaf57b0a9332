#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "vehicle/TruckCatalog.h"
#include "vehicle/Track.h"

namespace scenes {

// Everything the scenes are built from, read once at start-up from the assets folder.
struct GameAssets {
    std::vector<vehicle::TruckData> trucks;
    std::vector<vehicle::TrackData> levels;  // Level1 .. Level10
    vehicle::TrackData tutorial;
};

inline constexpr int menuBuildIndex = 0;
inline constexpr int levelCount = 10;
inline constexpr int tutorialBuildIndex = 11;

// Reads trucks.json and every track; a bad file gives nothing and `error` names the file,
// the field and the reason.
std::optional<GameAssets> loadGameAssets(const std::filesystem::path& assetsDir, std::string& error);

// Build index 0 the menu, 1..10 "Level1".."Level10", 11 the tutorial.
std::vector<engine::SceneBuilder> gameBuildList(std::shared_ptr<const GameAssets> assets);

}  // namespace scenes
