/*
 * Two components that copy the menu's state onto scene objects every frame: LevelLock asks its
 * linked Menu whether one level is open, while TruckListShowroom reads the static vehicleCounter
 * as an index into its trucks.
 */
#include "scenes/MenuViews.h"

#include "engine/SceneObject.h"
#include "frontend/Menu.h"

namespace scenes {

void LevelLock::describe(engine::Describe<LevelLock>& d) {
    d.name("LevelLock");
    d.link("menu", &LevelLock::menu);
    d.link("lock", &LevelLock::lock);
    d.value("level", &LevelLock::level);
}

void LevelLock::refresh() {
    if (!menu || !lock) return;
    bool locked = !menu->levelOpen(level);
    // This runs on every update, so the lock is touched only when its state has to change.
    if (lock->activeSelf() != locked) lock->setActive(locked);
}

}  // namespace scenes

namespace scenes {

void TruckListShowroom::describe(engine::Describe<TruckListShowroom>& d) {
    d.name("TruckListShowroom");
    d.link("list", &TruckListShowroom::list);
    d.links("trucks", &TruckListShowroom::trucks);
}

void TruckListShowroom::onAfterUpdate() {
    if (!list || !list->activeInHierarchy()) return;
    // A counter outside the list, say 5 with five trucks, matches no index and hides them all.
    for (std::size_t k = 0; k < trucks.size(); ++k)
        if (engine::SceneObject* truck = trucks[k].get())
            truck->setActive(static_cast<int>(k) == frontend::Menu::vehicleCounter);
}

}  // namespace scenes
