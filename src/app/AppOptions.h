#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    long frames = -1;  // -1: until the game quits (or the script ends)
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::filesystem::path script;
    std::vector<std::pair<std::string, std::string>> settings;  // --set KEY=VALUE
    bool autoplay = false;
    int raceSeed = 0;   // --seed: every race's computer drivers roll the same dice; 0 draws new ones
    bool fps = false;   // a frame-rate counter over every scene
    bool demo = false;  // the small demonstration scene instead of the game
};

// Default data folder: $XDG_DATA_HOME/dustline, else ~/.local/share/dustline.
std::filesystem::path defaultDataDir();

}  // namespace app
