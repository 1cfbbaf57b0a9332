#pragma once

#include "engine/Component.h"

namespace scenes {

// Turns the wheel models of a truck: they roll with its speed and the front pair steers.
class TruckWheels : public engine::ComponentOf<TruckWheels> {
public:
    static void describe(engine::Describe<TruckWheels>& d);
    void onUpdate() override;

private:
    float roll_ = 0.0f;  // radians
};

}  // namespace scenes
