/*
 * Feeds the shared particle pool from a truck's motion once per frame, after the update.
 * onAfterUpdate finds the controller on the same object, derives horizontal speed and sideways
 * slip, then runs wheels, exhaust and hit in turn. Emission rates are per second, and fractions of
 * a particle are carried between frames so the amount does not depend on frame rate. Skid marks
 * and hits also need memory: where the current mark began, and the velocity and teleport count of
 * the last processed frame.
 */
#include "vehicle/TruckEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"
#include "engine/Render.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "vehicle/PhysicsWorld.h"
#include "vehicle/Terrain.h"
#include "vehicle/TruckBody.h"
#include "vehicle/VehicleController.h"

namespace vehicle {

namespace {

constexpr float dustFromSpeed = 4.0f;  // m/s; slower wheels raise none
constexpr float slideSpeed = 3.5f;     // sideways m/s at which the tyres leave marks
constexpr float markLength = 1.2f;     // metres of one mark
constexpr float markLife = 7.0f;

// Emits whole particles for `rate` per second, carrying the fraction to the next frame.
int owed(float& carry, float rate, float dt) {
    // At 30 per second and 1/60 s a frame adds 0.5, so one particle comes out every second frame;
    // plain truncation would never emit any. The carry stays below 1, and a negative rate counts
    // as zero.
    carry += std::max(rate, 0.0f) * dt;
    int n = static_cast<int>(carry);
    carry -= static_cast<float>(n);
    return n;
}

}  // namespace

void TruckEffects::describe(engine::Describe<TruckEffects>& d) {
    d.name("TruckEffects");
    d.link("ownFlame", &TruckEffects::ownFlame);
    d.link("truck_", &TruckEffects::truck_);
    d.value("hits", &TruckEffects::hits);
}

engine::ParticleLook TruckEffects::dustLook(engine::Vec4 color, float speed) {
    engine::ParticleLook l;
    l.color = engine::Vec4(engine::Vec3(color), 0.55f);
    l.endColor = engine::Vec4(engine::Vec3(color) * 1.08f, 0.0f);
    l.size = 0.5f;
    // Faster trucks leave wider clouds: at 20 m/s a puff grows to 2.1 m, which wheels cuts to 1.26
    // on the road.
    l.endSize = 1.3f + 0.04f * speed;
    l.life = 1.1f;
    l.velocity = {0.0f, 1.1f, -1.0f};
    l.speedSpread = 0.8f;
    l.spawnRadius = 0.25f;
    l.gravity = -0.3f;
    l.drag = 1.2f;
    l.inherit = 0.25f;
    return l;
}

engine::ParticleLook TruckEffects::flameLook() {
    engine::ParticleLook l;
    l.color = {1.0f, 0.75f, 0.35f, 1.0f};
    l.endColor = {0.25f, 0.35f, 1.0f, 0.0f};
    l.size = 0.45f;
    l.endSize = 0.15f;
    l.life = 0.14f;
    l.velocity = {0.0f, 0.0f, 7.0f};
    l.speedSpread = 0.6f;
    // Full inheritance keeps the flame at the pipe of a moving truck; 7 m/s over 0.14 s gives a
    // plume of about a metre.
    l.inherit = 1.0f;
    l.additive = true;
    return l;
}

engine::ParticleLook TruckEffects::sparkLook() {
    engine::ParticleLook l;
    l.color = {1.0f, 0.85f, 0.45f, 1.0f};
    l.endColor = {1.0f, 0.35f, 0.05f, 0.0f};
    l.size = 0.07f;
    l.endSize = 0.04f;
    l.life = 0.45f;
    l.velocity = {0.0f, 2.5f, 0.0f};
    l.speedSpread = 6.0f;
    l.gravity = 9.81f;
    l.drag = 0.5f;
    l.inherit = 0.6f;
    l.additive = true;
    l.shape = engine::ParticleLook::Shape::Streak;
    return l;
}

engine::ParticleLook TruckEffects::smokeLook() {
    engine::ParticleLook l;
    l.color = {0.35f, 0.34f, 0.33f, 0.35f};
    l.endColor = {0.55f, 0.55f, 0.55f, 0.0f};
    l.size = 0.2f;
    l.endSize = 0.8f;
    l.life = 0.8f;
    l.velocity = {0.0f, 0.0f, 1.2f};
    l.speedSpread = 0.3f;
    l.gravity = -0.4f;
    l.drag = 1.5f;
    return l;
}

void TruckEffects::onAfterUpdate() {
    engine::ParticlePool& pool = runtime().particles();
    // Looked up on first need and again whenever the reference is empty.
    if (!truck_) truck_ = get<VehicleController>();
    VehicleController* truck = truck_.get();
    const float dt = runtime().time().delta;
    // A frame without elapsed time leaves the carries, marks and last velocity as they were.
    if (!truck || pool.budget() == 0 || dt <= 0.0f) return;
    const engine::Vec3 ground = engine::flat(truck->velocity());
    float speed = glm::length(ground);
    float slip = std::fabs(glm::dot(ground, object().right()));
    // The part of the horizontal velocity along the truck's right axis: near zero when it rolls
    // straight, close to `speed` when it moves broadside.
    wheels(*truck, pool, dt, speed, slip);
    exhaust(*truck, pool, dt);
    hit(pool, ground, dt);
}

void TruckEffects::wheels(VehicleController& truck, engine::ParticlePool& pool, float dt, float speed,
                          float slip) {
    PhysicsWorld* world = truck.world();
    const Terrain* terrain = world ? world->ground().terrain : nullptr;
    const bool onGround = truck.wheelsOnGround() > 0;
    const engine::Mat4 m = object().worldMatrix();
    // Hard braking leaves marks even without side slip, but only while rolling forwards above 8
    // m/s.
    const bool braking = truck.brake > 0.5f && speed > 8.0f && truck.speed() > 0.0f;
    const bool sliding = onGround && speed > slideSpeed && (slip > slideSpeed || braking);
    for (int w = 0; w < 4; ++w) {
        const bool rear = w >= 2;
        // Even wheels sit at negative x and wheels 2 and 3 at the rear. Going down by rideHeight
        // reaches the ground for a truck at rest.
        engine::Vec3 local((w % 2 == 0 ? -1.0f : 1.0f) * TruckShape::wheelX, -TruckShape::rideHeight,
                           (rear ? -1.0f : 1.0f) * TruckShape::wheelZ);
        engine::Vec3 at(m * engine::Vec4(local, 1.0f));
        bool sand = false;
        if (terrain) {
            // The terrain height replaces the estimate, so dust and marks follow the ground while
            // the body pitches or bounces. Without terrain the estimate stays and the surface
            // counts as road.
            at.y = terrain->height(at.x, at.z);
            sand = terrain->surface(at.x, at.z) == Surface::sand;
        }
        // Sand rises in plumes from every wheel; the road only gives a haze from the rear.
        float rate = !onGround || speed < dustFromSpeed ? 0.0f
                     : sand                             ? 1.3f * speed
                     : rear                             ? 0.3f * speed
                                                        : 0.0f;
        engine::ParticleLook look = dustLook(sand ? sandDust : roadDust, speed);
        if (!sand) {
            // the road gives a thin haze, not a cloud
            look.color.a = 0.2f;
            look.endSize *= 0.6f;
        }
        pool.emit(look, at + engine::Vec3(0.0f, 0.2f, 0.0f), object().rotation(), truck.velocity(),
                  owed(dustOwed_[w], rate, dt));

        // Skid marks from the rear tyres, laid a piece at a time while they slide.
        if (!rear) continue;
        engine::Vec3 ground = at + engine::Vec3(0.0f, 0.03f, 0.0f);
        if (!sliding) {
            // Ends the strip, so the next slide starts at a fresh point instead of being joined to
            // this one by a long mark.
            marking_[w] = false;
            continue;
        }
        if (!marking_[w]) {
            // The first sliding frame only notes the start. At 10 m/s and 60 frames a second a
            // piece is then laid every eighth frame, and each begins where the last ended, so the
            // strip has no gaps.
            marking_[w] = true;
            markFrom_[w] = ground;
        } else if (glm::length(ground - markFrom_[w]) >= markLength) {
            engine::Vec4 ink =
                sand ? engine::Vec4(0.3f, 0.22f, 0.14f, 0.45f) : engine::Vec4(0.05f, 0.05f, 0.05f, 0.6f);
            pool.mark(markFrom_[w], ground, 0.38f, ink, markLife);
            markFrom_[w] = ground;
        }
    }
}

void TruckEffects::exhaust(VehicleController& truck, engine::ParticlePool& pool, float dt) {
    if (exhausts.empty()) return;
    const engine::Mat4 m = object().worldMatrix();
    // The smoke and flame looks move along their own z, which this turns onto exhaustDir and then
    // into the world. The up hint is z because the default exhaustDir is y, and the two must not
    // be parallel.
    const engine::Quat out = object().rotation() * engine::lookRotation(exhaustDir, engine::Vec3(0, 0, 1));
    // Counted once outside the loop, so the rate holds for each pipe: 5 puffs a second off the
    // gas, 23 at full gas. Calling owed per tip would advance the shared carry several times a
    // frame.
    int smoke = owed(smokeOwed_, 5.0f + 18.0f * std::clamp(truck.gas, 0.0f, 1.0f), dt);
    int flame = truck.boost && !ownFlame ? owed(flameOwed_, 110.0f, dt) : 0;
    for (const engine::Vec3& tip : exhausts) {
        engine::Vec3 at(m * engine::Vec4(tip, 1.0f));
        pool.emit(smokeLook(), at, out, truck.velocity(), smoke);
        pool.emit(flameLook(), at, out, truck.velocity(), flame);
    }
}

void TruckEffects::hit(engine::ParticlePool& pool, engine::Vec3 velocity, float dt) {
    VehicleController* truck = truck_.get();
    const int teleports = truck ? truck->teleports() : 0;
    // a truck put back on the track did not hit anything on the way
    if (seen_ && teleports == teleportsSeen_) {
        engine::Vec3 change = velocity - lastVelocity_;
        float hard = glm::length(change);
        // Long frames gather more ordinary speed change, so the limit grows with them: 2.5 m/s up
        // to 1/60 s, 5 m/s at 1/30 s. Passing it also means `hard` is not zero in the division
        // below. The velocity is horizontal, so a hard landing alone is no hit.
        if (hard > hitSpeed * std::max(1.0f, dt * 60.0f)) {
            lastHit_ = hard;
            ++hits_;
            // the barrier or the other truck is on the side the change pushes away from
            engine::Vec3 away = -change / hard;
            engine::Vec3 at = object().position() + 1.3f * away + engine::Vec3(0.0f, 0.1f, 0.0f);
            // The count reaches its cap of 48 at a change of 9.6 m/s.
            int count = std::clamp(static_cast<int>(hard * 5.0f), 8, 48);
            pool.emit(sparkLook(), at, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), lastVelocity_, count);
        }
    }
    // Recorded on every call, teleports included, so the next frame compares with the velocity
    // after the move.
    seen_ = true;
    teleportsSeen_ = teleports;
    lastVelocity_ = velocity;
}

}  // namespace vehicle
