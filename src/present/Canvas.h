#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Ui.h"

namespace present {

// The part of a window that shows the canvas, in window pixels: as large as fits, centred,
// with bars on the sides or above and below where the window's shape is not the canvas's.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float canvasWidth = engine::canvasWidth;  // the canvas is always canvasHeight tall
    float scale() const;                      // window pixels per canvas unit
};

// The window's own canvas (as wide as its shape allows), or a given canvas fitted into it.
Viewport letterbox(int windowWidth, int windowHeight);
Viewport letterbox(int windowWidth, int windowHeight, float canvasWidth);

// A window pixel (origin top left) as a point of the window's canvas. Points on the bars land
// outside the canvas, so they hit no widget.
engine::Vec2 windowToCanvas(engine::Vec2 windowPoint, int windowWidth, int windowHeight);

// The game's name for a keyboard key (an SDL key code), or "" for keys the game ignores.
#ifndef __EMSCRIPTEN__
std::string keyName(int sdlKeycode);
#endif

}  // namespace present
