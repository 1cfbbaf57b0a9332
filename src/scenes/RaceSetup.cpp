#include "scenes/RaceSetup.h"

#include "engine/Runtime.h"
#include "state/Tags.h"
#include "vehicle/RaceCamera.h"
#include "vehicle/VehicleController.h"

namespace scenes {

void RaceSetup::describe(engine::Describe<RaceSetup>& d) {
    d.name("RaceSetup");
    d.link("camera", &RaceSetup::camera);
    d.link("player_", &RaceSetup::player_);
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
