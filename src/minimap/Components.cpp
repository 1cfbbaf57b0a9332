/*
 * Makes the MiniMap component known to the engine's registry.
 */
#include "minimap/Components.h"

#include "engine/Registry.h"
#include "minimap/MiniMap.h"

namespace minimap {

void registerComponents(engine::Registry& registry) { registry.add<MiniMap>(); }

}  // namespace minimap
