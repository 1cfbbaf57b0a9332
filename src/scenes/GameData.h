#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace scenes {

// What the menu shows of a truck; the driving figures stay with the vehicle data.
struct TruckCard {
    std::string name;
    int price = 0;
    float speed = 0.5f;  // stat bars, 0..1
    float acceleration = 0.5f;
    float handling = 0.5f;
};

// One level of the level list: its track file and what it pays.
struct LevelCard {
    std::string title;
    std::string trackFile;
    int reward = 0;
};

}  // namespace scenes
