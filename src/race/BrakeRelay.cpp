#include "race/BrakeRelay.h"

#include "engine/SceneObject.h"
#include "engine/Ui.h"
#include "vehicle/TouchPedal.h"

namespace race {

const engine::ComponentType& BrakeRelay::componentType() {
    static const auto t = engine::makeType<BrakeRelay>(
        "BrakeRelay", {{"BrakePress", &BrakeRelay::BrakePress}, {"Brakerelease", &BrakeRelay::Brakerelease}});
    return t;
}

void BrakeRelay::BrakePress() { setGas(false); }
void BrakeRelay::Brakerelease() { setGas(true); }

void BrakeRelay::setGas(bool on) {
    if (!GasInput) return;
    if (auto* pedal = GasInput->get<vehicle::TouchPedal>()) pedal->pressing = on;
}

void BrakeRelay::eachRef(const engine::RefVisitor& visit) { visit(GasInput.handleRef()); }

}  // namespace race
