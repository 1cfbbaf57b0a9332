#pragma once

namespace engine {
class Registry;
}

namespace race {

// Every component type of this layer.
void registerComponents(engine::Registry& registry);

}  // namespace race
