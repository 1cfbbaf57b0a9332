#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace vehicle {
class VehicleController;
}

namespace scenes {

// Tells a truck's engine sound what its driving does: revs through the gears from its
// speed, throttle as load, sliding tyres, the nitro, and a thump on each hard knock. It
// only reads the driving component; the truck's figures give each engine its character.
class TruckSound : public engine::ComponentOf<TruckSound> {
public:
    static void describe(engine::Describe<TruckSound>& d);

    static constexpr int gears = 5;
    // A speed change within one frame beyond what the brakes and the engine can do: a hit.
    static constexpr float knockSpeed = 3.0f;  // m/s

    void onStart() override;
    void onAfterUpdate() override;
    int gear() const { return gear_; }

    // The revs (0..1) of `gear` at `speedShare` of the top speed.
    static float revs(int gear, float speedShare);

private:
    void character(const vehicle::VehicleController& drive);
    int gear_ = 0;
    float load_ = 0.0f;
    engine::Vec3 lastVelocity_{0.0f};
    bool haveLast_ = false;
    float sinceKnock_ = 1.0f;
};

}  // namespace scenes
