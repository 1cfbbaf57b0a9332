#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class SceneObject;
}

namespace frontend {

// Menu scenery: circles its object around the place `target` had when the scene started,
// always facing the target's current place.
class rotate : public engine::ComponentOf<rotate> {
public:
    static void describe(engine::Describe<rotate>& d);

    engine::Ref<engine::SceneObject> target;
    float speedMod = 1.5f;
    engine::Vec3 point{0.0f};

    static constexpr float degreesPerSecond = 8.0f;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace frontend
