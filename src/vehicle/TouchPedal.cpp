/*
 * Makes a pedal follow the Button on its object, if there is one: pressing it sets `pressing`,
 * releasing it clears that and restores `amount`.
 */
#include "vehicle/TouchPedal.h"

#include "engine/SceneObject.h"
#include "engine/Ui.h"

namespace vehicle {

void TouchPedal::describe(engine::Describe<TouchPedal>& d) {
    d.name("TouchPedal");
    d.op("PointerDown", &TouchPedal::PointerDown);
    d.op("PointerUp", &TouchPedal::PointerUp);
}

void TouchPedal::onCreate() {
    if (auto* button = get<engine::Button>()) {
        button->onPress.bind(*this, &TouchPedal::PointerDown);
        button->onRelease.bind(*this, &TouchPedal::PointerUp);
    }
}

}  // namespace vehicle
