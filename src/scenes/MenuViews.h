#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace frontend {
class Menu;
}

namespace scenes {

// Shows a level card's lock (its icon and the line saying how to open it) only while the
// level is still locked.
class LevelLock : public engine::ComponentOf<LevelLock> {
public:
    static void describe(engine::Describe<LevelLock>& d);

    engine::Ref<frontend::Menu> menu;
    engine::Ref<engine::SceneObject> lock;
    int level = 0;

    // from the frame the card is shown, not one later
    void onEnable() override { refresh(); }
    void onUpdate() override { refresh(); }

private:
    void refresh();
};

}  // namespace scenes

namespace scenes {

// While the truck list is open, the showroom shows the truck on the list, in its own paint,
// instead of the garage's choice (which the garage puts back once the list closes).
class TruckListShowroom : public engine::ComponentOf<TruckListShowroom> {
public:
    static void describe(engine::Describe<TruckListShowroom>& d);

    engine::Ref<engine::SceneObject> list;
    engine::Links<engine::SceneObject> trucks;

    void onAfterUpdate() override;
};

}  // namespace scenes
