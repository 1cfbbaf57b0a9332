#pragma once

namespace engine {
class Registry;
}

namespace app {

// Every component type of the game, layer by layer, and the class-level values it keeps.
void registerComponents(engine::Registry& registry);

}  // namespace app
