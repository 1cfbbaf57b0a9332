#include "frontend/TruckStats.h"

#include <algorithm>

namespace frontend {

namespace {

// Where each bar starts and where it is full.
constexpr float emptySpeedKmh = 80.0f, fullSpeedKmh = 170.0f;
constexpr float emptyPower = 2.5f, fullPower = 8.5f;  // newtons per kg
constexpr float emptyGrip = 0.8f, fullGrip = 1.3f;
constexpr float emptySteer = 20.0f, fullSteer = 40.0f;  // degrees of lock
constexpr float steerShare = 0.25f;                     // of the handling bar

float share(float value, float empty, float full) {
    return std::clamp((value - empty) / (full - empty), 0.0f, 1.0f);
}

}  // namespace

TruckStats truckStats(const vehicle::TruckData& truck, int upgradeLevel) {
    const vehicle::TruckData t = vehicle::upgraded(truck, upgradeLevel);
    TruckStats s;
    s.speed = share(t.topSpeedKmh, emptySpeedKmh, fullSpeedKmh);
    s.acceleration = share(t.engineForce / t.mass, emptyPower, fullPower);
    s.handling = (1.0f - steerShare) * share(t.grip, emptyGrip, fullGrip) +
                 steerShare * share(t.steer, emptySteer, fullSteer);
    return s;
}

}  // namespace frontend
