#pragma once

#include <vector>

#include "engine/Scene.h"
#include "scenes/GameAssets.h"
#include "scenes/GameData.h"

namespace scenes {

// Build index 0: name panel, main screen, truck list, level list, garage with its paint
// views, daily prize panel, notices, and the ad manager and daily-reward clock that
// survive scene loads. `tutorial` is the practice track the first RACE! leads to.
void buildMenuScene(engine::Scene& s, const GameAssets& assets, const std::vector<TruckCard>& trucks,
                    const std::vector<LevelCard>& levels, const LevelCard& tutorial);

}  // namespace scenes
