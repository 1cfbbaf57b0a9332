#pragma once

#include <nlohmann/json.hpp>

#include "engine/Runtime.h"

namespace app {

// The state of a run as one JSON object: frame, scene, time scale, volume, every store key,
// every class-level value and every object of the loaded scenes in hierarchy order.
nlohmann::json dumpState(engine::Runtime& runtime);

}  // namespace app
