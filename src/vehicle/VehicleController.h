#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace vehicle {

class TouchPedal;

// The driving component of a truck. While disabled it holds the truck still. Inputs come
// from the computer driver when one is on the truck and enabled, else from the touch
// pedals and the keyboard.
class VehicleController : public engine::ComponentOf<VehicleController> {
public:
    static const engine::ComponentType& componentType();

    // inputs of this step: gas and brake 0..1, steer -1 (left) .. 1 (right)
    float gas = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    bool boost = false;

    engine::Ref<TouchPedal> gasPedal;
    engine::Ref<TouchPedal> brakePedal;
    engine::Ref<TouchPedal> leftPedal;
    engine::Ref<TouchPedal> rightPedal;
    engine::Ref<TouchPedal> boostPedal;
    bool readsKeyboard = false;

    void eachRef(const engine::RefVisitor& visit) override;
};

}  // namespace vehicle
