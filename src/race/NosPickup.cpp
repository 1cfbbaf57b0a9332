#include "race/NosPickup.h"

#include "engine/Collider.h"
#include "engine/Render.h"
#include "engine/SceneObject.h"
#include "state/CrossScene.h"
#include "state/Tags.h"
#include "vehicle/AIDriver.h"
#include "vehicle/VehicleController.h"

namespace race {

void NosPickup::describe(engine::Describe<NosPickup>& d) {
    d.name("NosPickup");
    d.link("pick", &NosPickup::pick);
    d.op("onAgain", &NosPickup::onAgain);
    d.op("offparticle", &NosPickup::offparticle);
}

// The player's truck fills the race's meter; a computer driver (or the autopilot) fills
// its own. Whoever takes it, it is gone for everyone.
void NosPickup::onTriggerEnter(engine::BoxCollider& other) {
    engine::SceneObject& truck = other.object();
    auto* ai = truck.get<vehicle::AIDriver>();
    bool player = truck.tag == state::tags::player;
    if (!player && !ai) return;
    if (player) state::NosBoost::NosValue = 1.0f;
    if (ai) ai->follower().setNitro(1.0f);
    if (auto* drive = truck.get<vehicle::VehicleController>(); drive && drive->autopilot)
        drive->autopilotFollower().setNitro(1.0f);
    setAvailable(false);
    callAfter("onAgain", respawnSeconds);
    if (pick) pick->play();
    if (auto* source = get<engine::SoundSource>()) source->playOneShot(soundpick);
    callAfter("offparticle", burstSeconds);
}

void NosPickup::onAgain() { setAvailable(true); }

void NosPickup::offparticle() {
    if (pick) pick->stop();
}

// Hidden and without its collider, a taken pickup cannot be taken again.
void NosPickup::setAvailable(bool on) {
    if (auto* mesh = get<engine::MeshRenderer>()) mesh->setEnabled(on);
    if (auto* collider = get<engine::BoxCollider>()) collider->setEnabled(on);
}

}  // namespace race
