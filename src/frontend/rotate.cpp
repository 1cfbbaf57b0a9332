/*
 * Carries its object round a vertical axis while facing a linked target. onStart fixes the axis in
 * `point`; onUpdate aims at the target's present place, then advances along the circle. Without a
 * target both leave the object alone.
 */
#include "frontend/rotate.h"

#include "engine/Runtime.h"

namespace frontend {

void rotate::describe(engine::Describe<rotate>& d) {
    d.name("rotate");
    d.link("target", &rotate::target);
}

void rotate::onStart() {
    engine::SceneObject* t = target.get();
    if (!t) return;
    point = t->position();
    object().setRotation(engine::lookRotation(point - object().position()));
}

void rotate::onUpdate() {
    engine::SceneObject* t = target.get();
    if (!t) return;
    engine::SceneObject& self = object();
    engine::Vec3 here = self.position();
    engine::Vec3 aim = t->position();
    // at its own height, so the object only ever turns about the vertical
    aim.y = here.y;
    self.setRotation(engine::lookRotation(aim - here));
    // By default 8 × 1.5 = 12 a second. Position and rotation take the same turn, so the object
    // keeps its aim as it moves.
    engine::Quat turn = engine::yawRotation(degreesPerSecond * speedMod * runtime().time().delta);
    self.setPosition(point + turn * (here - point));
    self.setRotation(turn * self.rotation());
}

}  // namespace frontend
