/*
 * Each update compares the parent object's mesh renderer with this object's particle system and
 * calls play or stop only when the two disagree, so a running glow isn't restarted.
 */
#include "scenes/PickupGlow.h"

#include "engine/Render.h"
#include "engine/SceneObject.h"

namespace scenes {

void PickupGlow::describe(engine::Describe<PickupGlow>& d) { d.name("PickupGlow"); }

void PickupGlow::onUpdate() {
    auto* glow = get<engine::ParticleSystem>();
    engine::SceneObject* pickup = object().parent();
    auto* shown = pickup ? pickup->get<engine::MeshRenderer>() : nullptr;
    if (!glow || !shown) return;
    if (shown->enabled() && !glow->isPlaying()) glow->play();
    if (!shown->enabled() && glow->isPlaying()) glow->stop();
}

}  // namespace scenes
