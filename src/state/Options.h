#pragma once

#include <string>

namespace engine {
class PreferenceStore;
class Runtime;
}  // namespace engine

// The player's settings: their store keys, what an absent key means, and the race
// controls with their default keys.
namespace state::options {

inline constexpr const char* MasterVolume = "MasterVolume";    // percent, absent: 100
inline constexpr const char* MusicVolume = "MusicVolume";      // percent, absent: 100
inline constexpr const char* EffectsVolume = "EffectsVolume";  // percent, absent: 100
inline constexpr const char* UiVolume = "UiVolume";            // percent, absent: 100
inline constexpr const char* InvertSteering = "InvertSteering";
inline constexpr const char* Vsync = "Vsync";  // absent: on
inline constexpr const char* WindowFullScreen = "WindowFullScreen";
inline constexpr const char* WindowWidth = "WindowWidth";
inline constexpr const char* WindowHeight = "WindowHeight";
inline constexpr const char* WindowX = "WindowX";
inline constexpr const char* WindowY = "WindowY";

// An int setting, or `absent` when the player never chose one.
int read(const engine::PreferenceStore& store, const char* key, int absent);

enum Control { Gas, Brake, Left, Right, Nitro, Camera, Reset, Pause, controlCount };

struct ControlInfo {
    const char* label;
    const char* storeKey;    // the key name bound to it, a string
    const char* defaultKey;  // when the store has none
    const char* padKey;      // the gamepad's, fixed
};
const ControlInfo& control(int c);

// The keyboard key that works control `c`.
std::string boundKey(const engine::PreferenceStore& store, int c);
// The control other than `c` that `key` already works, or -1.
int controlUsing(const engine::PreferenceStore& store, const std::string& key, int c);

// Puts the stored settings into effect at once: volume, vsync, full screen.
void apply(engine::Runtime& runtime);
// The window's size and place where the player left them (at start only: a window resized
// since is not undone).
void restoreWindow(engine::Runtime& runtime);
// Keeps the window's size, place and full screen for the next start.
void rememberWindow(engine::Runtime& runtime);

}  // namespace state::options
