#include "race/NosBoost.h"

#include "engine/Render.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Ui.h"
#include "state/Tags.h"
#include "vehicle/TouchPedal.h"
#include "vehicle/VehicleController.h"

namespace race {

void NosBoost::describe(engine::Describe<NosBoost>& d) {
    d.name("NosBoost");
    d.link("NosFill", &NosBoost::NosFill);
    d.link("Nosbtn", &NosBoost::Nosbtn);
    d.link("Nosparticle", &NosBoost::Nosparticle);
    d.link("MotionEffect", &NosBoost::MotionEffect);
    d.link("truck_", &NosBoost::truck_);
    d.op("NosPress", &NosBoost::NosPress);
    d.op("NosUp", &NosBoost::NosUp);
}

void NosBoost::NosPress() { press = true; }
void NosBoost::NosUp() { press = false; }

void NosBoost::onStart() { NosValue = 1.0f; }

void NosBoost::onUpdate() {
    if (NosFill) NosFill->fillAmount = NosValue;

    const float dt = runtime().time().delta;
    bool boosting = false;
    if (press) {
        // An empty meter with the button still held leaves the effects as they were.
        if (NosValue > threshold) {
            boosting = true;
            NosValue -= drain * dt;
            if (MotionEffect) MotionEffect->setEnabled(true);
            if (Nosparticle) Nosparticle->play();
        }
    } else {
        // The meter only creeps back to the threshold; beyond that only a pickup fills it.
        if (NosValue < threshold) NosValue += creep * dt;
        if (MotionEffect) MotionEffect->setEnabled(false);
        if (Nosparticle) Nosparticle->stop();
    }

    if (Nosbtn) Nosbtn->interactable = NosValue >= threshold;
    setTruckBoost(boosting);
}

// A switched-off nitro must not leave the truck boosting.
void NosBoost::onDisable() { setTruckBoost(false); }

// The truck's speed boost follows the meter itself, so the two can never disagree. A truck
// with touch pedals reads its boost from the boost pedal each physics step, so that pedal
// follows the meter too.
void NosBoost::setTruckBoost(bool on) {
    // the player's truck is found once: this runs every frame
    if (!truck_) {
        engine::SceneObject* player = runtime().findWithTag(state::tags::player);
        if (player) truck_ = player->get<vehicle::VehicleController>();
    }
    vehicle::VehicleController* controller = truck_.get();
    if (!controller) return;
    controller->boost = on;
    if (vehicle::TouchPedal* pedal = controller->boostPedal.get()) pedal->pressing = on;
}

}  // namespace race
