#pragma once

namespace engine {
class Registry;
}

namespace vehicle {

// Every component type of this layer.
void registerComponents(engine::Registry& registry);

}  // namespace vehicle
