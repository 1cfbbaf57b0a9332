#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

namespace present {

struct WebOptions {
    // Runs the game for one animation frame of `seconds` (frames of the runtime, or none);
    // the page is drawn after it.
    std::function<void(engine::Runtime&, float seconds)> tick;
    // Most canvas pixels per CSS pixel: phones report 3 or more, which costs frame rate for
    // no visible gain at this art's detail.
    double maxPixelRatio = 2.0;
    // Called once WebGL 2 is running, with the name of what draws behind it (the browser's
    // unmasked renderer where it tells, such as "ANGLE (..., SwiftShader driver)").
    std::function<void(std::string_view renderer)> opened;
};

// Draws the game into the page's #canvas with WebGL 2 on every animation frame and feeds it
// the page's keyboard, mouse and touch input; sound starts on the first touch, click or key,
// as browsers allow. Returns at once: the browser calls the frames. False when WebGL 2 is
// missing or the renderer cannot run on it (the reason is logged).
bool startWebWindow(engine::Runtime& runtime, WebOptions options);

// Draws the current frame into a PNG file, one canvas unit a pixel, as a desktop script's
// screenshot does; false with the reason before the page draws or when the file cannot be written.
bool saveWebScreenshot(engine::Runtime& runtime, const std::filesystem::path& file, std::string& error);

}  // namespace present
