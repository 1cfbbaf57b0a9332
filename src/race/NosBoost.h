#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "state/CrossScene.h"

namespace engine {
class Button;
class Image;
class MotionBlur;
class ParticleSystem;
}  // namespace engine

namespace vehicle {
class RouteFollower;
class VehicleController;
}  // namespace vehicle

namespace race {

// The nitro button and its meter. The meter itself is the class-level NosValue, so every
// pickup of the race fills the same one.
class NosBoost : public engine::ComponentOf<NosBoost>, public state::NosBoost {
public:
    static void describe(engine::Describe<NosBoost>& d);

    engine::Ref<engine::Image> NosFill;
    engine::Ref<engine::Button> Nosbtn;
    engine::Ref<engine::ParticleSystem> Nosparticle;
    engine::Ref<engine::MotionBlur> MotionEffect;
    bool press = false;

    // Meter amounts per second of game time, so a full meter lasts 1.1 s (67 frames at
    // 60 fps) whatever the frame rate.
    static constexpr float drain = 0.9f;
    static constexpr float creep = 0.06f;
    static constexpr float threshold = 0.01f;

    void NosPress();
    void NosUp();

    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

private:
    void setTruckBoost(bool on);
    vehicle::VehicleController* playerTruck();
    vehicle::RouteFollower* autopilot();
    void showAutopilotsMeter(vehicle::RouteFollower& driver);
    engine::Ref<vehicle::VehicleController> truck_;
    bool autopilotShown_ = false;  // the race's meter is the autopilot's, handed over to it
};

}  // namespace race
