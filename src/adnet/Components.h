#pragma once

namespace engine {
class Registry;
}

namespace adnet {

// Every component type of this layer.
void registerComponents(engine::Registry& registry);

}  // namespace adnet
