#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "vehicle/TruckBody.h"

namespace vehicle {

// One truck of assets/trucks.json.
struct TruckData {
    std::string name;
    int price = 0;                // coins; truck 0 is free
    float mass = 2000.0f;         // kg
    float engineForce = 9000.0f;  // N
    float brakeForce = 26000.0f;  // N
    float topSpeedKmh = 110.0f;
    float grip = 1.0f;    // tyre friction factor
    float steer = 32.0f;  // degrees of front-wheel lock
    // springs per kg of truck, their damping as they are pressed in and as they stretch,
    // and the share of cornering force that rolls the body
    float suspension = 30.0f;
    float bump = 3.3f;
    float rebound = 5.5f;
    float bodyRoll = 0.1f;
    Tyres tyres;  // each figure optional in the file
    engine::Vec4 bodyColor{1.0f};
    engine::Vec4 wheelColor{0.1f, 0.1f, 0.1f, 1.0f};
};

// A truck with the garage's speed upgrades (0 to 2 bought; others are held to that range):
// more engine force and a higher top speed.
TruckData upgraded(TruckData truck, int level);

// Reads the truck list. On a bad file: nothing, and `error` reads "FILE:LINE: field: reason"
// (or "FILE: reason" for a file that is not JSON of the trucks format at all).
[[nodiscard]] std::optional<std::vector<TruckData>> loadTrucks(const std::filesystem::path& file,
                                                               std::string& error);

}  // namespace vehicle
