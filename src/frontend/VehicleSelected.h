#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class SceneObject;
}

namespace frontend {

// Puts the truck chosen in the menu on this object's start spot under the player's name, and
// wires the race parts that must know the player's truck before the race starts.
class VehicleSelected : public engine::ComponentOf<VehicleSelected> {
public:
    static void describe(engine::Describe<VehicleSelected>& d);

    engine::Links<engine::SceneObject> vehicles;

    void onCreate() override;
    engine::SceneObject* player() const { return Player.get(); }

private:
    void wire(engine::SceneObject& truck);
    engine::Ref<engine::SceneObject> Player;
};

}  // namespace frontend
