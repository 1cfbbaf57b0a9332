#pragma once

namespace engine {
class Registry;
}

namespace scenes {

// Every component type of this layer.
void registerComponents(engine::Registry& registry);

}  // namespace scenes
