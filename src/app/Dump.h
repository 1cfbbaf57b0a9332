#pragma once

#include <nlohmann/json.hpp>

#include "engine/Runtime.h"

namespace app {

// The state of a run as one JSON object: frame, scene, time scale, volume, every store key,
// every class-level value and every object of the loaded scenes in hierarchy order.
nlohmann::json dumpState(engine::Runtime& runtime);

// The dump as text. Text that is not valid UTF-8 (a name typed in a script, a store value
// written by another tool) is written with U+FFFD in place of the bad bytes; the store
// itself keeps them.
std::string dumpText(const nlohmann::json& dump);

}  // namespace app
