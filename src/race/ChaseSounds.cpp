#include "race/ChaseSounds.h"

#include "engine/Collider.h"
#include "engine/SceneObject.h"
#include "state/Tags.h"

namespace race {

void ChaseSounds::describe(engine::Describe<ChaseSounds>& d) { d.name("ChaseSounds"); }

ChaseSounds::ChaseSounds() : random_(std::random_device{}()) {}

void ChaseSounds::onTriggerEnter(engine::BoxCollider& other) {
    if (other.object().tag != state::tags::chase) return;
    // A zone set up without clips stays silent instead of picking from nothing.
    if (ChaseSoundsEffect.empty()) return;
    auto* source = get<engine::SoundSource>();
    if (!source) return;
    std::uniform_int_distribution<std::size_t> pick(0, ChaseSoundsEffect.size() - 1);
    source->playOneShot(ChaseSoundsEffect[pick(random_)]);
}

}  // namespace race
