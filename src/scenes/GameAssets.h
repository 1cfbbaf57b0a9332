#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "vehicle/Track.h"
#include "vehicle/TruckCatalog.h"

namespace scenes {

// Everything the scenes are built from, read once at start-up from the assets folder.
struct GameAssets {
    std::vector<vehicle::TruckData> trucks;
    std::vector<vehicle::TrackData> levels;  // Level1 .. Level10
    vehicle::TrackData tutorial;
};

// The track file of a level or the tutorial: "level1.json".."level10.json", "tutorial.json";
// "" for any other build index.
std::string trackFileFor(int buildIndex);

// Reads trucks.json and every track; a bad file gives nothing and `error` names the file,
// the field and the reason.
[[nodiscard]] std::optional<GameAssets> loadGameAssets(const std::filesystem::path& assetsDir,
                                                       std::string& error);

// In build-index order: the menu, "Level1".."Level10", the tutorial.
std::vector<engine::SceneBuilder> gameBuildList(std::shared_ptr<const GameAssets> assets);

}  // namespace scenes
