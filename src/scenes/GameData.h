#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace scenes {

// What the menu shows of a truck; the driving figures stay with the vehicle data.
struct TruckCard {
    std::string name;
    int price = 0;
    float speed = 0.5f;  // stat bars, 0..1
    float acceleration = 0.5f;
    float handling = 0.5f;
};

// One level of the level list: its track file, what it pays and the track's outline seen
// from above (points in 0..1, x to the right, y down, the longer side spanning 0..1).
struct LevelCard {
    std::string title;
    std::string trackFile;
    int reward = 0;
    std::vector<engine::Vec2> outline;
};

}  // namespace scenes
