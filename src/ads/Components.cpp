/*
 * Makes the ad manager known to the engine's component registry.
 */
#include "ads/Components.h"

#include "ads/AdsCallerManager.h"
#include "engine/Registry.h"

namespace ads {

void registerComponents(engine::Registry& registry) { registry.add<AdsCallerManager>(); }

}  // namespace ads
