#include "vehicle/TouchPedal.h"

#include "engine/SceneObject.h"
#include "engine/Ui.h"

namespace vehicle {

const engine::ComponentType& TouchPedal::componentType() {
    static const auto t = engine::makeType<TouchPedal>(
        "TouchPedal", {{"PointerDown", &TouchPedal::PointerDown}, {"PointerUp", &TouchPedal::PointerUp}});
    return t;
}

void TouchPedal::onCreate() {
    if (auto* button = get<engine::Button>()) {
        button->onPress.bind(*this, &TouchPedal::PointerDown);
        button->onRelease.bind(*this, &TouchPedal::PointerUp);
    }
}

}  // namespace vehicle
