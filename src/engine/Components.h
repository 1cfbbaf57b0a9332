#pragma once

namespace engine {

class Registry;

// Every component type of this layer.
void registerComponents(Registry& registry);

}  // namespace engine
