/*
 * Adds this layer's component types to the engine's registry, one call per type, from the single
 * function registerComponents.
 */
#include "frontend/Components.h"

#include "engine/Registry.h"
#include "frontend/CameraRotateTarget.h"
#include "frontend/DailyRewardUI.h"
#include "frontend/DailyRewards.h"
#include "frontend/DailyRewardsInterface.h"
#include "frontend/EnterUserName.h"
#include "frontend/FullScreenOption.h"
#include "frontend/Menu.h"
#include "frontend/OptimizeGame.h"
#include "frontend/SettingsMenu.h"
#include "frontend/TutorialScene.h"
#include "frontend/VehicleSelected.h"
#include "frontend/VehiclesSelection.h"
#include "frontend/rotate.h"

namespace frontend {

// Each type is passed as a template argument, so a new component needs its header included above
// as well as a line here.
void registerComponents(engine::Registry& registry) {
    // DailyRewards::instance can also create this one in code, on the persistent scene, when none
    // is found.
    registry.add<DailyRewards>();
    registry.add<DailyRewardsInterface>();
    registry.add<CameraRotateTarget>();
    registry.add<VehiclesSelection>();
    registry.add<Menu>();
    registry.add<VehicleSelected>();
    registry.add<DailyRewardUI>();
    registry.add<OptimizeGame>();
    registry.add<SettingsMenu>();
    registry.add<rotate>();
    registry.add<FullScreenOption>();
    registry.add<TutorialScene>();
    registry.add<EnterUserName>();
}

}  // namespace frontend
