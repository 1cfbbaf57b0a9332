/*
 * Holds the sums between the canvas and the window, the grouping of paint runs and the naming of
 * keys; nothing is kept from one call to the next. letterbox finds where the canvas lies in the
 * window, and windowToCanvas undoes that by working out the same viewport again. A pointer
 * therefore matches the picture when the picture uses the window's own canvas width. Key names are
 * built for SDL platforms and left out under Emscripten.
 */
#include "present/Canvas.h"

#ifndef __EMSCRIPTEN__
#include <SDL_keyboard.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/Ui.h"

namespace present {

std::vector<std::vector<std::size_t>> paintGroups(const std::vector<PaintRun>& runs) {
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        // Strict comparisons: boxes that merely share an edge do not overlap.
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // the latest group of its texture with nothing drawn after it in the way
        std::size_t target = groups.size();
        // Searched from the latest group back. With textures 1, 2, 1, the third run joins the
        // first group if it is clear of the second, giving {0, 2}, {1}; if it overlaps the second,
        // it starts a group of its own. The texture is compared before the overlap, since a run
        // may cover its own group: it is drawn after it anyway.
        for (std::size_t g = groups.size(); g-- > 0;) {
            if (runs[groups[g].front()].texture == runs[i].texture) {
                target = g;
                break;
            }
            auto hit = [&](std::size_t j) { return overlap(runs[j].box, runs[i].box); };
            if (std::any_of(groups[g].begin(), groups[g].end(), hit)) break;
        }
        if (target < groups.size())
            groups[target].push_back(i);
        else
            groups.push_back({i});
    }
    return groups;
}

float Viewport::scale() const {
    return height > 0 ? static_cast<float>(height) / engine::canvasHeight : 1.0f;
}

Viewport letterbox(int windowWidth, int windowHeight) {
    return letterbox(windowWidth, windowHeight, engine::canvasWidthFor(windowWidth, windowHeight));
}

Viewport letterbox(int windowWidth, int windowHeight, float canvasWidth) {
    Viewport v;
    v.canvasWidth = canvasWidth;
    if (windowWidth <= 0 || windowHeight <= 0) return v;
    // The smaller ratio wins, so the canvas fits both ways and the bars take up what is left in
    // the other direction.
    float s = std::min(static_cast<float>(windowWidth) / canvasWidth,
                       static_cast<float>(windowHeight) / engine::canvasHeight);
    // Rounding may give 0 in a tiny window or pass the edge by a pixel; the clamp keeps at least
    // one pixel and stays inside the window.
    v.width = std::clamp(static_cast<int>(std::lround(canvasWidth * s)), 1, windowWidth);
    v.height = std::clamp(static_cast<int>(std::lround(engine::canvasHeight * s)), 1, windowHeight);
    v.x = (windowWidth - v.width) / 2;
    v.y = (windowHeight - v.height) / 2;
    return v;
}

engine::Vec2 windowToCanvas(engine::Vec2 p, int windowWidth, int windowHeight) {
    Viewport v = letterbox(windowWidth, windowHeight);
    // A window without area has no canvas; (-1, -1) lies outside it and avoids the division by
    // zero.
    if (v.width <= 0) return engine::Vec2(-1.0f);
    return {(p.x - static_cast<float>(v.x)) * v.canvasWidth / static_cast<float>(v.width),
            (p.y - static_cast<float>(v.y)) * engine::canvasHeight / static_cast<float>(v.height)};
}

#ifndef __EMSCRIPTEN__
std::string keyName(int key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    // SDL numbers the keypad's 1 to 9 in a row with 0 after the 9, so 0 has its own case below.
    // Keypad digits share their names with the top row.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return std::string(1, static_cast<char>('1' + (key - SDLK_KP_1)));
    switch (key) {
        case SDLK_KP_0:
            return "0";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        case SDLK_UP:
            return "Up";
        case SDLK_DOWN:
            return "Down";
        case SDLK_SPACE:
            return "Space";
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Return";
        case SDLK_BACKSPACE:
            return "Backspace";
        default:
            break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(key - SDLK_F1 + 1);
    if (key == SDLK_UNKNOWN) return "";
    // Other keys keep SDL's own names ("Tab", "Left Shift").
    return SDL_GetKeyName(static_cast<SDL_Keycode>(key));
}

#endif

}  // namespace present
