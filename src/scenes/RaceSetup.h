#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace vehicle {
class RaceCamera;
class VehicleController;
}  // namespace vehicle

namespace scenes {

// Race wiring that needs the player's truck, which is only created when the scene is:
// the race camera follows it, and while the "autoplay" setting is on the truck's own
// autopilot drives it (no computer-driver component, so the finish is handed over as usual).
class RaceSetup : public engine::ComponentOf<RaceSetup> {
public:
    static void describe(engine::Describe<RaceSetup>& d);

    engine::Ref<vehicle::RaceCamera> camera;
    void onStart() override;
    void onUpdate() override;

private:
    engine::Ref<vehicle::VehicleController> player_;
};

}  // namespace scenes
