#pragma once

#include "vehicle/TruckCatalog.h"

namespace frontend {

// The three stat bars the truck list and the garage show for a truck, each 0..1 across the
// span of figures a truck can reach with its upgrades, so that every difference in the
// file and every bought upgrade shows as a difference in length.
struct TruckStats {
    float speed = 0.0f;         // top speed
    float acceleration = 0.0f;  // engine force for the truck's weight
    float handling = 0.0f;      // tyre grip, and a little of the steering lock
};

TruckStats truckStats(const vehicle::TruckData& truck, int upgradeLevel = 0);

}  // namespace frontend
