#include "present/Screenshot.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/Runtime.h"
#include "present/FrameImage.h"
#include "present/GlContext.h"
#include "present/Renderer.h"

namespace present {

namespace {

Renderer* windowRenderer = nullptr;

// The hidden context for screenshots of a headless run, made on first use.
struct Offscreen {
    GlWindow gl;
    std::unique_ptr<Renderer> renderer;
    std::string error;
    bool tried = false;
};

// Kept until the process ends, for the same reason as the video subsystem below.
Offscreen& offscreen() {
    static Offscreen* o = new Offscreen;
    return *o;
}

bool tryWindow(const char* title, int width, int height, bool hidden, GlWindow& out, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags =
        SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    out.window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (out.window) out.context = SDL_GL_CreateContext(out.window);
    if (!out.context) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        if (out.window) SDL_DestroyWindow(out.window);
        out = GlWindow{};
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(out.window, out.context);
    return true;
}

}  // namespace

bool createGlWindow(const char* title, int width, int height, bool hidden, GlWindow& out,
                    std::string& error) {
    if (tryWindow(title, width, height, hidden, out, error)) return true;
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!hidden || (driver && std::strcmp(driver, "offscreen") == 0)) return false;
    // No display: SDL's offscreen driver renders through EGL without one.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    std::string first = error;
    if (tryWindow(title, width, height, hidden, out, error)) return true;
    error = first + "; offscreen: " + error;
    return false;
}

// SDL's video stays up until the process ends: shutting it down unloads the GL driver,
// and what the driver keeps for itself then shows up as leaks nobody can name.
void destroyGlWindow(GlWindow& w) {
    if (w.context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(w.context));
    if (w.window) SDL_DestroyWindow(w.window);
    w = GlWindow{};
}

void setWindowRenderer(Renderer* renderer) { windowRenderer = renderer; }

bool renderToPixels(engine::Runtime& runtime, int width, int height, std::vector<std::uint8_t>& rgba,
                    std::string& error) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "bad image size " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    Renderer* renderer = windowRenderer;
    if (!renderer) {
        Offscreen& o = offscreen();
        if (!o.tried) {
            o.tried = true;
            if (!createGlWindow("Dustline screenshots", 64, 64, true, o.gl, o.error)) {
                o.error = "cannot draw without a window (" + o.error + ")";
            } else {
                o.renderer = std::make_unique<Renderer>();
                // A shader that does not build is our fault, not a missing display: it must
                // not read like one, or the renderer's tests skip instead of failing.
                if (!o.renderer->error().empty()) {
                    o.error = "the renderer cannot start: " + o.renderer->error();
                    o.renderer.reset();
                }
            }
        }
        if (!o.renderer) {
            error = o.error;
            return false;
        }
        SDL_GL_MakeCurrent(o.gl.window, o.gl.context);
        renderer = o.renderer.get();
    }

    return drawToPixels(*renderer, runtime, width, height, rgba, error);
}

bool saveScreenshot(engine::Runtime& runtime, const std::filesystem::path& file, std::string& error) {
    // one canvas unit a pixel: 1280 x 720 at 16:9, up to 1680 x 720 at 21:9
    const int width = static_cast<int>(std::lround(runtime.canvasSize().x));
    const int height = static_cast<int>(std::lround(runtime.canvasSize().y));
    std::vector<std::uint8_t> rgba;
    return renderToPixels(runtime, width, height, rgba, error) && writePng(file, width, height, rgba, error);
}

}  // namespace present
