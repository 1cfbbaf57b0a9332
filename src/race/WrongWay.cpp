#include "race/WrongWay.h"

#include "engine/Audio.h"
#include "engine/Collider.h"
#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Ui.h"
#include "state/Tags.h"

namespace race {

void WrongWay::describe(engine::Describe<WrongWay>& d) {
    d.name("WrongWay");
    d.link("WrongWayImage", &WrongWay::WrongWayImage);
}

void WrongWay::onStart() {
    // The placement may already have pointed us at the warning; a scene without a tagged
    // image keeps that link rather than losing it.
    if (auto* tagged = runtime().findWithTag(state::tags::wrongWayImage))
        if (auto* image = tagged->get<engine::Image>()) WrongWayImage = image;
}

void WrongWay::onTriggerEnter(engine::BoxCollider& other) {
    if (other.object().tag != state::tags::clap) return;
    if (auto* source = get<engine::SoundSource>()) source->playOneShot(crowdsound);
}

void WrongWay::onTriggerStay(engine::BoxCollider& other) {
    if (other.object().tag != state::tags::wrongway) return;
    engine::Image* image = WrongWayImage.get();
    if (!image) return;
    float angle = engine::angleBetween(other.object().forward(), object().forward());
    image->object().setActive(angle + angleTolerance >= warningAngle);
}

}  // namespace race
