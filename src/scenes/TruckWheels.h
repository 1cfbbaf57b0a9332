#pragma once

#include "engine/Component.h"

namespace scenes {

// Moves the wheel models of a truck as its physics does: each rides up and down on its
// spring under the body, they roll with its speed, and the front pair steers. A solid axle
// ("Axle0" rear, "Axle1" front) follows its two wheels.
class TruckWheels : public engine::ComponentOf<TruckWheels> {
public:
    static void describe(engine::Describe<TruckWheels>& d);
    void onUpdate() override;

private:
    float roll_ = 0.0f;  // radians
};

}  // namespace scenes
