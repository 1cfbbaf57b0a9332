#pragma once

#include "engine/Scene.h"

namespace scenes {

// The daily prize screen inside `screen` (a tile per day, claim button, countdown, prize
// panel), its back button returning to `back`, and the reward clock with the prize list.
void buildDailyPanel(engine::Scene& s, engine::SceneObject& screen, engine::SceneObject& back);

}  // namespace scenes
