#include "frontend/CameraRotateTarget.h"

#include "engine/Runtime.h"

namespace frontend {

const engine::ComponentType& CameraRotateTarget::componentType() {
    static const auto t = engine::makeType<CameraRotateTarget>(
        "CameraRotateTarget",
        {{"OnDragIn", &CameraRotateTarget::OnDragIn}, {"OnDragout", &CameraRotateTarget::OnDragout}});
    return t;
}

void CameraRotateTarget::onStart() { runtime().time().timeScale = 1.0f; }

void CameraRotateTarget::onUpdate() {
    engine::SceneObject* t = target.get();
    if (!t) return;
    engine::SceneObject& self = object();
    engine::Vec3 centre = t->position();
    self.setRotation(engine::lookRotation(centre - self.position()));
    if (!Orbit) return;
    // scaled frame time: the same speed at any frame rate, and still while the game is paused
    engine::Quat turn = engine::yawRotation(degreesPerSecond * runtime().time().delta);
    self.setPosition(centre + turn * (self.position() - centre));
    self.setRotation(turn * self.rotation());
}

void CameraRotateTarget::eachRef(const engine::RefVisitor& visit) { visit(target.handleRef()); }

}  // namespace frontend
