#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Render.h"

namespace vehicle {

class VehicleController;

// What a truck throws into the particle pool as it drives: dust from the wheels by speed
// and ground, skid marks while it slides, exhaust smoke, a nitro flame while it boosts and
// sparks when it hits something. It only reads the truck; nothing it does reaches the race.
class TruckEffects : public engine::ComponentOf<TruckEffects> {
public:
    static void describe(engine::Describe<TruckEffects>& d);

    engine::Vec4 sandDust{0.78f, 0.64f, 0.45f, 1.0f};  // the level's ground
    engine::Vec4 roadDust{0.55f, 0.52f, 0.48f, 1.0f};
    // Exhaust pipe tips in the truck's axes; the flame and the smoke leave along `exhaustDir`.
    std::vector<engine::Vec3> exhausts{{0.6f, 0.0f, -2.6f}};
    engine::Vec3 exhaustDir{0.0f, 1.0f, 0.0f};
    // When set, the truck's own nitro flame (played by the nitro button) and no other.
    engine::Ref<engine::ParticleSystem> ownFlame;

    // Horizontal change of speed, metres per second within a frame, above which it is a hit.
    static constexpr float hitSpeed = 2.5f;
    // The last hit: how hard (m/s), and how many so far (a camera shakes on a new one).
    float lastHit() const { return lastHit_; }
    int hits() const { return hits_; }

    static engine::ParticleLook dustLook(engine::Vec4 color, float speed);
    static engine::ParticleLook flameLook();
    static engine::ParticleLook sparkLook();
    static engine::ParticleLook smokeLook();

    void onAfterUpdate() override;

private:
    void wheels(VehicleController& truck, engine::ParticlePool& pool, float dt, float speed, float slip);
    void exhaust(VehicleController& truck, engine::ParticlePool& pool, float dt);
    void hit(engine::ParticlePool& pool, engine::Vec3 velocity, float dt);

    engine::Ref<VehicleController> truck_;
    float dustOwed_[4] = {};
    float smokeOwed_ = 0.0f, flameOwed_ = 0.0f;
    engine::Vec3 markFrom_[4] = {};
    bool marking_[4] = {};
    engine::Vec3 lastVelocity_{0.0f};
    bool seen_ = false;
    int teleportsSeen_ = 0;
    float lastHit_ = 0.0f;
    int hits_ = 0;
};

}  // namespace vehicle
