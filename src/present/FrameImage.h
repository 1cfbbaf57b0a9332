#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace present {

class Renderer;

// Draws the current frame with `renderer`, whose GL context is current, into an offscreen
// image of width x height: RGBA rows, top row first, opaque. The same on the desktop and in
// the browser, so both build's pictures of one moment can be set side by side.
bool drawToPixels(Renderer& renderer, engine::Runtime& runtime, int width, int height,
                  std::vector<std::uint8_t>& rgba, std::string& error);

// RGBA rows, top row first, as a PNG file. False with the reason when it cannot be written;
// nothing half-written is left behind.
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace present
