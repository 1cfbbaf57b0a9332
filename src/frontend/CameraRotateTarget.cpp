#include "frontend/CameraRotateTarget.h"

#include "engine/Runtime.h"

namespace frontend {

void CameraRotateTarget::describe(engine::Describe<CameraRotateTarget>& d) {
    d.name("CameraRotateTarget");
    d.link("target", &CameraRotateTarget::target);
    d.op("OnDragIn", &CameraRotateTarget::OnDragIn);
    d.op("OnDragout", &CameraRotateTarget::OnDragout);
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

}  // namespace frontend
