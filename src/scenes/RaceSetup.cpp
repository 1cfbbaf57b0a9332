#include "scenes/RaceSetup.h"

#include "engine/Runtime.h"
#include "state/Tags.h"
#include "vehicle/RaceCamera.h"
#include "vehicle/VehicleController.h"

namespace scenes {

const engine::ComponentType& RaceSetup::componentType() {
    static const auto t = engine::makeType<RaceSetup>("RaceSetup");
    return t;
}

void RaceSetup::onStart() {
    if (auto* cam = camera.get())
        if (auto* player = runtime().findWithTag(state::tags::player)) cam->target = player;
}

void RaceSetup::onUpdate() {
    if (!player_)
        if (auto* player = runtime().findWithTag(state::tags::player))
            player_ = player->get<vehicle::VehicleController>();
    if (auto* c = player_.get()) c->autopilot = runtime().settings().getBool("autoplay", false);
}

}  // namespace scenes
