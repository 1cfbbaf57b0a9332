#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace present {

// Draws the current frame into a PNG, one pixel per unit of the runtime's canvas. Works without a window: it
// makes a hidden GL context the first time (SDL's offscreen driver when there is no display). False with a
// reason in `error` when no GL context can be had or the file cannot be written.
[[nodiscard]] bool saveScreenshot(engine::Runtime& runtime, const std::filesystem::path& file,
                                  std::string& error);

// The current frame as RGBA rows, top row first.
bool renderToPixels(engine::Runtime& runtime, int width, int height, std::vector<std::uint8_t>& rgba,
                    std::string& error);

}  // namespace present
