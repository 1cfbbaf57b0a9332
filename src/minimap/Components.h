#pragma once

namespace engine {
class Registry;
}

namespace minimap {

// Every component type of this layer.
void registerComponents(engine::Registry& registry);

}  // namespace minimap
