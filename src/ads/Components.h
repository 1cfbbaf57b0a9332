#pragma once

namespace engine {
class Registry;
}

namespace ads {

// Every component type of this layer.
void registerComponents(engine::Registry& registry);

}  // namespace ads
