#pragma once

#include <vector>

#include "engine/Runtime.h"

namespace app {

// A small scene that exercises the runtime without the game: a counting button, a locked
// button, a name field and a box that slides through a trigger volume.
std::vector<engine::SceneBuilder> demoBuildList();
// The demo scene's own component types.
void registerDemoComponents(engine::Registry& registry);

}  // namespace app
