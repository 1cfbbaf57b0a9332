#pragma once

namespace engine {
class Registry;
}

namespace frontend {

// Every component type of this layer.
void registerComponents(engine::Registry& registry);

}  // namespace frontend
