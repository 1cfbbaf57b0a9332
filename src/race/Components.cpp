/*
 * Adds each component type of the race layer to the engine's registry, one call per type, so a new
 * component needs both its include and its own line here.
 */
#include "race/Components.h"

#include "engine/Registry.h"
#include "race/BrakeRelay.h"
#include "race/CarHandler.h"
#include "race/ChaseSounds.h"
#include "race/FinishLine.h"
#include "race/GamePlay.h"
#include "race/LapCounter.h"
#include "race/NosBoost.h"
#include "race/NosPickup.h"
#include "race/PositionLabelController.h"
#include "race/RespawnCheckPoints.h"
#include "race/RoadPositionSystem.h"
#include "race/RoadWall.h"
#include "race/ScoreCounting.h"
#include "race/UIHandler.h"
#include "race/WrongWay.h"

namespace race {

// The registry is only borrowed: it comes in by reference, and nothing here keeps hold of it after
// the call.
void registerComponents(engine::Registry& registry) {
    registry.add<UIHandler>();
    registry.add<LapCounter>();
    registry.add<NosBoost>();
    registry.add<RoadPositionSystem>();
    registry.add<CarHandler>();
    registry.add<RoadWall>();
    registry.add<PositionLabelController>();
    registry.add<FinishLine>();
    registry.add<ScoreCounting>();
    registry.add<GamePlay>();
    registry.add<ChaseSounds>();
    registry.add<NosPickup>();
    registry.add<BrakeRelay>();
    registry.add<RespawnCheckPoints>();
    registry.add<WrongWay>();
}

}  // namespace race
