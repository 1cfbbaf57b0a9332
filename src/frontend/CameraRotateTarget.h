#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class SceneObject;
}

namespace frontend {

// The garage camera: keeps facing `target` and slowly circles it while `Orbit` is on
// (a drag on the showroom turns the circling off).
class CameraRotateTarget : public engine::ComponentOf<CameraRotateTarget> {
public:
    static void describe(engine::Describe<CameraRotateTarget>& d);

    engine::Ref<engine::SceneObject> target;
    bool Orbit = true;

    static constexpr float degreesPerSecond = 8.0f;

    void OnDragIn() { Orbit = false; }
    void OnDragout() { Orbit = true; }

    void onStart() override;
    void onUpdate() override;
};

}  // namespace frontend
