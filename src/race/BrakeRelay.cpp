/*
 * Turns a brake press or release into the opposite state of the gas pedal, by writing the pressing
 * flag of the TouchPedal reached through GasInput.
 */
#include "race/BrakeRelay.h"

#include "engine/SceneObject.h"
#include "engine/Ui.h"
#include "vehicle/TouchPedal.h"

namespace race {

void BrakeRelay::describe(engine::Describe<BrakeRelay>& d) {
    d.name("BrakeRelay");
    d.link("GasInput", &BrakeRelay::GasInput);
    d.op("BrakePress", &BrakeRelay::BrakePress);
    d.op("Brakerelease", &BrakeRelay::Brakerelease);
}

void BrakeRelay::BrakePress() { setGas(false); }
void BrakeRelay::Brakerelease() { setGas(true); }

void BrakeRelay::setGas(bool on) {
    // Without a linked button or a TouchPedal, both operations do nothing.
    if (!GasInput) return;
    if (auto* pedal = GasInput->get<vehicle::TouchPedal>()) pedal->pressing = on;
}

}  // namespace race
