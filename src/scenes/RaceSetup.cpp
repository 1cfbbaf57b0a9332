/*
 * Connects the camera and the nitro flame to the player's truck once at start, then copies the
 * "autoplay" setting to its autopilot on each update. Both steps find the truck by its tag; the
 * start step does not try again if the truck is missing, while the update step keeps looking until
 * it has a controller.
 */
#include "scenes/RaceSetup.h"

#include "engine/Render.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "race/NosBoost.h"
#include "state/Tags.h"
#include "vehicle/RaceCamera.h"
#include "vehicle/TruckEffects.h"
#include "vehicle/VehicleController.h"

namespace scenes {

void RaceSetup::describe(engine::Describe<RaceSetup>& d) {
    d.name("RaceSetup");
    d.link("camera", &RaceSetup::camera);
    d.link("player_", &RaceSetup::player_);
}

void RaceSetup::onStart() {
    engine::SceneObject* player = runtime().findWithTag(state::tags::player);
    if (!player) return;
    if (auto* cam = camera.get()) cam->target = player;
    // The nitro button's flame leaves the player's exhaust, pointing out of the pipe.
    auto* nos = runtime().findFirst<race::NosBoost>();
    auto* fx = player->get<vehicle::TruckEffects>();
    engine::ParticleSystem* flame = nos ? nos->Nosparticle.get() : nullptr;
    // The camera already has its target here, so a missing flame or exhaust costs only the flame;
    // front() below needs a non-empty list.
    if (!flame || !fx || fx->exhausts.empty()) return;
    flame->object().setParent(player);
    flame->object().local.position = fx->exhausts.front();
    flame->object().local.rotation = engine::lookRotation(fx->exhaustDir, engine::Vec3(0, 0, 1));
    flame->look = vehicle::TruckEffects::flameLook();
    flame->rate = 110.0f;
    fx->ownFlame = flame;
}

void RaceSetup::onUpdate() {
    if (!player_)
        if (auto* player = runtime().findWithTag(state::tags::player))
            player_ = player->get<vehicle::VehicleController>();
    // Written on every update, so a changed setting takes effect mid-race; an unset one reads as
    // false.
    if (auto* c = player_.get()) c->autopilot = runtime().settings().getBool("autoplay", false);
}

}  // namespace scenes
