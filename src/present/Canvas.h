#pragma once

#include <string>

#include "engine/Math.h"

namespace present {

// The part of a window that shows the 1280 x 720 canvas, in window pixels: as large as
// fits, centred, with bars on the sides or above and below.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float scale() const;  // window pixels per canvas unit
};

Viewport letterbox(int windowWidth, int windowHeight);

// A window pixel (origin top left) as a canvas point. Points on the bars land outside
// 0..1280 x 0..720, so they hit no widget.
engine::Vec2 windowToCanvas(engine::Vec2 windowPoint, int windowWidth, int windowHeight);

// The game's name for a keyboard key (an SDL key code), or "" for keys the game ignores.
#ifndef __EMSCRIPTEN__
std::string keyName(int sdlKeycode);
#endif

}  // namespace present
