/*
 * Adds this layer's component types to the registry it is given, those from the ui namespace
 * included.
 */
#include "scenes/Components.h"

#include "engine/Registry.h"
#include "scenes/BodyLean.h"
#include "scenes/MenuViews.h"
#include "scenes/PickupGlow.h"
#include "scenes/RaceGauges.h"
#include "scenes/RaceKeys.h"
#include "scenes/RaceSetup.h"
#include "scenes/RaceSoundCues.h"
#include "scenes/ResultsPanel.h"
#include "scenes/TruckSound.h"
#include "scenes/TruckWheels.h"
#include "scenes/UiKit.h"

namespace scenes {

// The list is kept by hand: a new component type of this layer needs its header included above and
// its own add call here. Types from other layers, such as frontend::DailyRewards, are not added
// here.
void registerComponents(engine::Registry& registry) {
    registry.add<TruckWheels>();
    registry.add<BodyLean>();
    registry.add<ui::RowLayout>();
    registry.add<ui::ShowWith>();
    registry.add<ui::ShowWithout>();
    registry.add<RaceKeys>();
    registry.add<RaceGauges>();
    registry.add<LevelLock>();
    registry.add<TruckListShowroom>();
    registry.add<RaceSetup>();
    registry.add<PickupGlow>();
    registry.add<RaceSoundCues>();
    registry.add<ResultsPanel>();
    registry.add<TruckSound>();
}

}  // namespace scenes
