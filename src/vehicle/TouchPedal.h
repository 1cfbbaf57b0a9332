#pragma once

#include "engine/Component.h"

namespace vehicle {

// An on-screen pedal or steer button: pressed while a finger (or the mouse) is on it.
// Sits on the object of a Button whose press and release it follows.
class TouchPedal : public engine::ComponentOf<TouchPedal> {
public:
    static void describe(engine::Describe<TouchPedal>& d);

    bool pressing = false;

    void onCreate() override;
    void onDisable() override { pressing = false; }
    void PointerDown() { pressing = true; }
    void PointerUp() { pressing = false; }
};

}  // namespace vehicle
