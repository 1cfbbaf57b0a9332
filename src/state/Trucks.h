#pragma once

namespace state {

// Trucks in the garage and in trucks.json; a track's opponents drive these too.
inline constexpr int truckCount = 7;

}  // namespace state
