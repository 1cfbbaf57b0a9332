#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "scenes/ModelFile.h"
#include "vehicle/DriverFigures.h"
#include "vehicle/Track.h"
#include "vehicle/TruckCatalog.h"

namespace scenes {

// Everything the scenes are built from, read once at start-up from the assets folder.
struct GameAssets {
    std::vector<vehicle::TruckData> trucks;
    vehicle::DriverFigures drivers;          // drivers.json
    std::vector<vehicle::TrackData> levels;  // Level1 .. Level10
    vehicle::TrackData tutorial;
    std::vector<ModelAsset> truckModels;        // models/truckN.glb, one per truck
    std::map<std::string, ModelAsset> scenery;  // models/NAME.glb by NAME
    std::filesystem::path textures;             // the folder of the world's textures
};

// The track file of a level or the tutorial: "level1.json".."level10.json", "tutorial.json";
// "" for any other build index.
std::string trackFileFor(int buildIndex);

// The scenery models every level draws from.
inline const char* const sceneryModels[] = {"cactus",   "rock",  "sign",   "flag",   "tyres",
                                            "concrete", "fence", "gantry", "banner", "stand"};

// Reads trucks.json, drivers.json, every track and every model; a bad file gives nothing and `error` names
// the file, the field and the reason.
[[nodiscard]] std::optional<GameAssets> loadGameAssets(const std::filesystem::path& assetsDir,
                                                       std::string& error);

// In build-index order: the menu, "Level1".."Level10", the tutorial.
std::vector<engine::SceneBuilder> gameBuildList(std::shared_ptr<const GameAssets> assets);

}  // namespace scenes
