/*
 * Shows or hides a level card's lock by asking the menu whether the level is open, leaving it
 * alone when unlinked or already right.
 */
#include "scenes/LevelLock.h"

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
    if (lock->activeSelf() != locked) lock->setActive(locked);
}

}  // namespace scenes
