#pragma once

#include <cstddef>
#include <string>
#include <vector>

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

// Quads drawn with one texture in a row (0: flat colour), and the box they cover.
struct PaintRun {
    unsigned texture;
    engine::Rect box;
};

// The runs in groups of one texture, in the order to draw them, each group's runs in their
// own order. Blended quads need their order only where they overlap, so a run joins an
// earlier group of its texture when it overlaps nothing drawn after that group: the picture
// is the one drawn run by run, with fewer changes of program and texture, each of which a
// software rasteriser pays for in every tile.
std::vector<std::vector<std::size_t>> paintGroups(const std::vector<PaintRun>& runs);

// The game's name for a keyboard key (an SDL key code), or "" for keys the game ignores.
#ifndef __EMSCRIPTEN__
std::string keyName(int sdlKeycode);
#endif

}  // namespace present
