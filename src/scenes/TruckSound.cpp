#include "scenes/TruckSound.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "vehicle/VehicleController.h"

namespace scenes {

namespace {

// Each gear spans a share of the top speed; low gears are short, as in a real box.
constexpr float gearTop[TruckSound::gears] = {0.2f, 0.38f, 0.56f, 0.76f, 1.02f};

float gearBottom(int gear) { return gear == 0 ? 0.0f : gearTop[gear - 1] * 0.8f; }

}  // namespace

void TruckSound::describe(engine::Describe<TruckSound>& d) {
    d.name("TruckSound");
    d.value("gear", &TruckSound::gear);
}

float TruckSound::revs(int gear, float speedShare) {
    gear = std::clamp(gear, 0, gears - 1);
    float lo = gearBottom(gear), hi = gearTop[gear];
    float k = std::clamp((speedShare - lo) / (hi - lo), 0.0f, 1.0f);
    return gear == 0 ? k : 0.3f + 0.7f * k;
}

// A heavy truck idles low; a strong engine for its weight sounds rougher.
void TruckSound::character(const vehicle::VehicleController& drive) {
    auto* sound = get<engine::EngineSound>();
    if (!sound) return;
    sound->idleHz = std::clamp(56000.0f / std::max(500.0f, drive.mass), 18.0f, 40.0f);
    sound->roughness =
        std::clamp((drive.engineForce / std::max(500.0f, drive.mass) - 3.5f) / 3.0f, 0.0f, 1.0f);
}

void TruckSound::onStart() {
    if (auto* drive = get<vehicle::VehicleController>()) character(*drive);
}

void TruckSound::onAfterUpdate() {
    auto* drive = get<vehicle::VehicleController>();
    auto* sound = get<engine::EngineSound>();
    if (!drive || !sound || !drive->hasBody()) return;
    const float dt = runtime().time().delta;
    if (dt <= 0.0f) return;  // paused: the sound holds still

    const float share = std::abs(drive->speed()) / std::max(1.0f, drive->topSpeed);
    // shift up at the top of a gear, down when the revs sag, so each change is heard
    if (gear_ < gears - 1 && share > gearTop[gear_]) ++gear_;
    while (gear_ > 0 && share < gearBottom(gear_) + 0.02f) --gear_;
    const bool driving = drive->enabled();
    const float throttle = driving ? std::max(drive->gas, drive->brake * 0.5f) : 0.0f;
    load_ += (throttle - load_) * std::min(1.0f, dt * 8.0f);
    sound->rpm = std::max(revs(gear_, share), 0.08f * load_);
    sound->load = load_;
    sound->boost = driving && drive->boost;

    const engine::Vec3 v = drive->velocity();
    const engine::Vec3 forward = object().forward();
    const engine::Vec3 sideways = v - forward * glm::dot(v, forward);
    const float slide = glm::length(glm::vec2(sideways.x, sideways.z));
    sound->skid = drive->wheelsOnGround() >= 2 ? std::clamp((slide - 2.5f) / 6.0f, 0.0f, 1.0f) : 0.0f;
    sound->velocity = v;

    sinceKnock_ += dt;
    if (haveLast_) {
        float knock = glm::length(v - lastVelocity_);
        if (knock > knockSpeed && sinceKnock_ > 0.15f) {
            sinceKnock_ = 0.0f;
            runtime().audio().playAt("impact", std::clamp(knock / 12.0f, 0.2f, 1.0f), object().position());
        }
    }
    lastVelocity_ = v;
    haveLast_ = true;
}

}  // namespace scenes
