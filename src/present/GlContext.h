#pragma once

#include <string>

struct SDL_Window;

namespace present {

class Renderer;

// An SDL window with an OpenGL 3.3 core context, current on this thread.
struct GlWindow {
    SDL_Window* window = nullptr;
    void* context = nullptr;
};

// `hidden` makes an invisible one for screenshots; with no display it falls back to SDL's
// offscreen video driver.
bool createGlWindow(const char* title, int width, int height, bool hidden, GlWindow& out, std::string& error);
void destroyGlWindow(GlWindow& w);

// While the window runs, screenshots draw with its renderer instead of a hidden context.
void setWindowRenderer(Renderer* renderer);

}  // namespace present
