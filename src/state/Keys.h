#pragma once

#include <string>

// Every key of the saved progress. Numbered keys are a prefix followed directly by the
// decimal number: a 0-based list index for "Truck", "Car" and "Upgrade", a 1-based truck
// number for the colour keys, the build index for "Level".
namespace state::keys {

inline constexpr const char* User = "User";
inline constexpr const char* Name = "Name";
inline constexpr const char* Coins = "Coins";
inline constexpr const char* TutorialDone = "T";
inline constexpr const char* Counter = "Counter";
inline constexpr const char* Start = "Start";
inline constexpr const char* RewardWacthed = "RewardWacthed";
inline constexpr const char* RewardAdCallDB = "RewardAdCallDB";
inline constexpr const char* LastReward = "LastReward";
inline constexpr const char* LastRewardTime = "LastRewardTime";
// How hard the computer drivers race: "easy", "normal" (also when unset) or "hard".
inline constexpr const char* Difficulty = "Difficulty";
// Graphics quality chosen on this machine: 0 low, 1 medium, 2 high.
inline constexpr const char* GraphicsQuality = "GraphicsQuality";

inline std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

inline std::string Truck(int i) { return numbered("Truck", i); }
inline std::string Car(int i) { return numbered("Car", i); }
inline std::string Upgrade(int i) { return numbered("Upgrade", i); }
inline std::string Level(int n) { return numbered("Level", n); }
inline std::string CarColor(int n) { return numbered("CarColor", n); }
inline std::string CarColorwheel(int n) { return numbered("CarColorwheel", n); }

// Body colours 1..5: red, green, blue, black, orange.
inline std::string BodyColourOwned(int colour, int n) {
    static const char* prefixes[] = {"RedCar", "GreenCar", "BlueCar", "BlackCar", "OrangeCar"};
    return colour >= 1 && colour <= 5 ? numbered(prefixes[colour - 1], n) : std::string();
}
// Wheel colours 1..5: white, green, blue, black, orange.
inline std::string WheelColourOwned(int colour, int n) {
    static const char* prefixes[] = {"WhiteCarwheel", "GreenCarwheel", "BlueCarwheel", "BlackCarwheel",
                                     "OrangeCarwheel"};
    return colour >= 1 && colour <= 5 ? numbered(prefixes[colour - 1], n) : std::string();
}

}  // namespace state::keys
