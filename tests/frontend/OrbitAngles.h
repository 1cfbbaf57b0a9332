#pragma once

#include <cmath>

#include "engine/Math.h"

namespace frontend_tests {

// Yaw of `p` seen from `centre`, in degrees.
inline float bearing(engine::Vec3 p, engine::Vec3 centre) { return engine::yawOf(p - centre); }

// Signed turn from bearing `from` to bearing `to`, in -180..180 degrees.
inline float turnBetween(float from, float to) { return std::remainder(to - from, 360.0f); }

}  // namespace frontend_tests
