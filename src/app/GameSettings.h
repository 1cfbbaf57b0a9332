#pragma once

#include <vector>

#include "engine/Settings.h"

namespace app {

// Every setting the game reads, from assets/settings.json or `--set KEY=VALUE`.
std::vector<engine::SettingKey> gameSettingKeys();

}  // namespace app
