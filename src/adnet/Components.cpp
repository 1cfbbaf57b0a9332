/*
 * Registers the layer's component types, the sponsor panel, network and video, with the engine's
 * registry.
 */
#include "adnet/Components.h"

#include "adnet/LocalAdNetwork.h"
#include "adnet/SponsorPanel.h"
#include "adnet/SponsorVideo.h"
#include "engine/Registry.h"

namespace adnet {

void registerComponents(engine::Registry& registry) {
    registry.add<SponsorPanel>();
    registry.add<LocalAdNetwork>();
    registry.add<SponsorVideo>();
}

}  // namespace adnet
