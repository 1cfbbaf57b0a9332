#include "scenes/RaceSetup.h"

#include "engine/Runtime.h"
#include "vehicle/RaceCamera.h"
#include "vehicle/VehicleController.h"

namespace scenes {

const engine::ComponentType& RaceSetup::componentType() {
    static const auto t = engine::makeType<RaceSetup>("RaceSetup");
    return t;
}

void RaceSetup::onStart() {
    if (auto* cam = camera.get())
        if (auto* player = runtime().findWithTag("Player")) cam->target = player;
}

void RaceSetup::onUpdate() {
    bool autoplay = runtime().settings().getBool("autoplay", false);
    if (auto* player = runtime().findWithTag("Player"))
        if (auto* c = player->get<vehicle::VehicleController>()) c->autopilot = autoplay;
}

}  // namespace scenes
