/*
 * Turns stored preferences into live settings and back. Lookups go through the store on each call,
 * so a changed key binding or volume is seen without a cache to refresh. Applying settings and
 * restoring the window are separate steps, so the first can be repeated without moving or resizing
 * the window.
 */
#include "state/Options.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "state/Keys.h"

namespace state::options {

// A stored 0 counts as a choice; only a missing key gives `absent`.
int read(const engine::PreferenceStore& store, const char* key, int absent) {
    return store.has(key) ? store.getInt(key) : absent;
}

// The rows must stay in the order of the Control enum, which indexes them. `c` is not checked, so
// it has to be from 0 to controlCount - 1.
const ControlInfo& control(int c) {
    static const ControlInfo controls[controlCount] = {
        {"Gas", "KeyGas", "Up", "PadGas"},
        {"Brake", "KeyBrake", "Down", "PadBrake"},
        {"Steer left", "KeyLeft", "Left", "PadLeft"},
        {"Steer right", "KeyRight", "Right", "PadRight"},
        {"Nitro", "KeyNitro", "Space", "PadA"},
        {"Camera", "KeyCamera", "C", "PadY"},
        {"Reset", "KeyReset", "R", "PadX"},
        {"Pause", "KeyPause", "Escape", "PadStart"},
    };
    return controls[c];
}

std::string boundKey(const engine::PreferenceStore& store, int c) {
    // An empty stored name counts as unbound and falls back to the default.
    std::string k = store.getString(control(c).storeKey);
    return k.empty() ? control(c).defaultKey : k;
}

int controlUsing(const engine::PreferenceStore& store, const std::string& key, int c) {
    // Compares the keys in effect, defaults included: with nothing stored, "Up" is found on Gas.
    for (int other = 0; other < controlCount; ++other)
        if (other != c && boundKey(store, other) == key) return other;
    return -1;
}

void apply(engine::Runtime& runtime) {
    const engine::PreferenceStore& store = runtime.prefs();
    // Clamped before scaling, so a stored 150 plays at 1.0 and -20 at 0.
    runtime.audio().master = static_cast<float>(std::clamp(read(store, MasterVolume, 100), 0, 100)) / 100.0f;
    engine::RenderSettings& rs = runtime.renderSettings();
    rs.vsync = read(store, Vsync, 1) == 1;
    rs.fullScreen = read(store, WindowFullScreen, 0) == 1;
    // medium until a first start in a window chooses for its renderer
    rs.qualityLevel = std::clamp(read(store, keys::GraphicsQuality, 1), 0, 2);
}

void restoreWindow(engine::Runtime& runtime) {
    const engine::PreferenceStore& store = runtime.prefs();
    engine::RenderSettings& rs = runtime.renderSettings();
    // Both sizes are needed; one alone is ignored and the current size stays.
    if (store.has(WindowWidth) && store.has(WindowHeight)) {
        rs.width = std::clamp(store.getInt(WindowWidth), 320, 16384);
        rs.height = std::clamp(store.getInt(WindowHeight), 180, 16384);
    }
    rs.placed = store.has(WindowX) && store.has(WindowY);
    if (rs.placed) rs.x = store.getInt(WindowX), rs.y = store.getInt(WindowY);
}

void rememberWindow(engine::Runtime& runtime) {
    engine::PreferenceStore& store = runtime.prefs();
    const engine::RenderSettings& rs = runtime.renderSettings();
    store.setInt(WindowFullScreen, rs.fullScreen ? 1 : 0);
    store.setInt(WindowWidth, rs.width);
    store.setInt(WindowHeight, rs.height);
    // Without a known place, any position stored earlier is left as it was.
    if (rs.placed) store.setInt(WindowX, rs.x), store.setInt(WindowY, rs.y);
}

}  // namespace state::options
