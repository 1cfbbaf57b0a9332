#pragma once

#include "engine/Scene.h"

namespace scenes {

// The settings screen inside `screen`: a value button per setting, a key button per race
// control, a notice line, and a back button returning to `back`.
void buildSettingsScreen(engine::Scene& s, engine::SceneObject& screen, engine::SceneObject& back);

}  // namespace scenes
