#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Button;
}

namespace race {

// Couples the brake button to the gas pedal: braking lets go of the gas, and letting go of
// the brake presses it again, so the truck pulls away after a brake by itself.
class BrakeRelay : public engine::ComponentOf<BrakeRelay> {
public:
    static void describe(engine::Describe<BrakeRelay>& d);

    engine::Ref<engine::Button> GasInput;

    void BrakePress();
    void Brakerelease();

private:
    void setGas(bool on);
};

}  // namespace race
