#include "race/NosBoost.h"

#include "engine/Render.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Ui.h"
#include "state/Tags.h"
#include "vehicle/RouteFollower.h"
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
    if (vehicle::RouteFollower* driver = autopilot()) {
        showAutopilotsMeter(*driver);
        return;
    }
    autopilotShown_ = false;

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

// The autopilot fires the nitro from its own meter; the race's meter shows that one, and
// hands it what was left when the autopilot took the wheel.
vehicle::RouteFollower* NosBoost::autopilot() {
    vehicle::VehicleController* controller = playerTruck();
    return controller && controller->autopilot ? &controller->autopilotFollower() : nullptr;
}

void NosBoost::showAutopilotsMeter(vehicle::RouteFollower& driver) {
    if (!autopilotShown_) driver.setNitro(NosValue);
    autopilotShown_ = true;
    NosValue = driver.nitro();
    if (NosFill) NosFill->fillAmount = NosValue;
    bool boosting = playerTruck()->boost;
    if (MotionEffect) MotionEffect->setEnabled(boosting);
    if (Nosparticle && boosting) Nosparticle->play();
    if (Nosparticle && !boosting) Nosparticle->stop();
    if (Nosbtn) Nosbtn->interactable = NosValue >= threshold;
}

// A switched-off nitro must not leave the truck boosting.
void NosBoost::onDisable() { setTruckBoost(false); }

// the player's truck is found once: this runs every frame
vehicle::VehicleController* NosBoost::playerTruck() {
    if (!truck_)
        if (engine::SceneObject* player = runtime().findWithTag(state::tags::player))
            truck_ = player->get<vehicle::VehicleController>();
    return truck_.get();
}

// The truck's speed boost follows the meter itself, so the two can never disagree. A truck
// with touch pedals reads its boost from the boost pedal each physics step, so that pedal
// follows the meter too.
void NosBoost::setTruckBoost(bool on) {
    vehicle::VehicleController* controller = playerTruck();
    if (!controller) return;
    controller->boost = on;
    if (vehicle::TouchPedal* pedal = controller->boostPedal.get()) pedal->pressing = on;
}

}  // namespace race
