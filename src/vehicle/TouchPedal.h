#pragma once

#include "engine/Component.h"

namespace vehicle {

// An on-screen pedal or steer button: pressed while a finger (or the mouse) is on it.
// Sits on the object of a Button whose press and release it follows.
class TouchPedal : public engine::ComponentOf<TouchPedal> {
public:
    static void describe(engine::Describe<TouchPedal>& d);

    bool pressing = false;
    // How far it is pressed while pressing: a finger presses it fully, the pad's stick as
    // far as it leans.
    float amount = 1.0f;

    void onCreate() override;
    void onDisable() override { PointerUp(); }
    void PointerDown() { pressing = true; }
    void PointerUp() { pressing = false, amount = 1.0f; }
};

}  // namespace vehicle
