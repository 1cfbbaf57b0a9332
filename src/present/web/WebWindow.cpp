#include "present/web/WebWindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "present/Canvas.h"
#include "present/FrameImage.h"
#include "present/Gl.h"
#include "present/Mixer.h"
#include "present/Renderer.h"
#include "present/web/WebAudio.h"

namespace present {

namespace {

constexpr const char* canvasId = "#canvas";

// The game's name for a key of a DOM keyboard event, or "" for keys the game ignores.
std::string gameKey(const EmscriptenKeyboardEvent& e) {
    static const std::map<std::string, std::string> named = {
        {"ArrowLeft", "Left"}, {"ArrowRight", "Right"},   {"ArrowUp", "Up"},
        {"ArrowDown", "Down"}, {"Space", "Space"},        {"Escape", "Escape"},
        {"Enter", "Return"},   {"NumpadEnter", "Return"}, {"Backspace", "Backspace"},
    };
    std::string code = e.code;
    if (auto it = named.find(code); it != named.end()) return it->second;
    if (code.size() == 4 && code.rfind("Key", 0) == 0) return code.substr(3);
    if (code.size() == 6 && code.rfind("Digit", 0) == 0) return code.substr(5);
    if (code.size() == 7 && code.rfind("Numpad", 0) == 0 && std::isdigit(static_cast<unsigned char>(code[6])))
        return code.substr(6);
    if (code.size() >= 2 && code[0] == 'F' && std::all_of(code.begin() + 1, code.end(), ::isdigit)) {
        int f = std::atoi(code.c_str() + 1);
        if (f >= 1 && f <= 12) return code;
    }
    return "";
}

// The browser hides what draws behind WebGL unless asked through its debug extension; a
// browser that answers neither way gives "".
// clang-format off
EM_JS(char*, webglRenderer, (), {
    const gl = Module.canvas && Module.canvas.getContext("webgl2");
    if (!gl) return 0;
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    const name = (info && gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) || gl.getParameter(gl.RENDERER) || "";
    return stringToNewUTF8(String(name));
});
// clang-format on

// Characters, not bytes, of UTF-8 text.
std::size_t characterCount(const char* text) {
    std::size_t n = 0;
    for (const char* c = text; *c; ++c)
        if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) ++n;
    return n;
}

class WebWindow {
public:
    WebWindow(engine::Runtime& runtime, WebOptions options, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context)
        : runtime_(runtime), options_(std::move(options)), context_(context), audio_(mixer_) {}

    bool start(std::string& error) {
        renderer_ = std::make_unique<Renderer>();
        if (!renderer_->error().empty()) {
            error = renderer_->error();
            return false;
        }
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
        emscripten_set_mousedown_callback(canvasId, this, true, onMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onMouse);
        emscripten_set_touchstart_callback(canvasId, this, true, onTouch);
        emscripten_set_touchend_callback(canvasId, this, true, onTouch);
        emscripten_set_touchcancel_callback(canvasId, this, true, onTouch);
        last_ = emscripten_get_now();
        emscripten_set_main_loop_arg(onFrame, this, 0, false);
        return true;
    }

    bool screenshot(engine::Runtime& runtime, const std::filesystem::path& file, std::string& error) {
        // one canvas unit a pixel, as on the desktop
        const int width = static_cast<int>(std::lround(runtime.canvasSize().x));
        const int height = static_cast<int>(std::lround(runtime.canvasSize().y));
        std::vector<std::uint8_t> rgba;
        emscripten_webgl_make_context_current(context_);
        return drawToPixels(*renderer_, runtime, width, height, rgba, error) &&
               writePng(file, width, height, rgba, error);
    }

private:
    static void onFrame(void* self) { static_cast<WebWindow*>(self)->frame(); }

    void frame() {
        fitCanvas();
        double now = emscripten_get_now();
        float seconds = static_cast<float>((now - last_) / 1000.0);
        last_ = now;
        options_.tick(runtime_, seconds);
        feedMixer(runtime_, mixer_);
        audio_.pump();
        emscripten_webgl_make_context_current(context_);
        renderer_->render(runtime_, 0, pixelWidth_, pixelHeight_);
    }

    // The canvas fills its CSS box at the device's pixel ratio (capped).
    void fitCanvas() {
        emscripten_get_element_css_size(canvasId, &cssWidth_, &cssHeight_);
        double ratio = std::min(emscripten_get_device_pixel_ratio(), options_.maxPixelRatio);
        int w = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
        int h = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
        runtime_.setScreenSize(w, h);
        if (w != pixelWidth_ || h != pixelHeight_) {
            emscripten_set_canvas_element_size(canvasId, w, h);
            pixelWidth_ = w;
            pixelHeight_ = h;
            engine::RenderSettings& rs = runtime_.renderSettings();
            rs.width = rs.displayWidth = w;
            rs.height = rs.displayHeight = h;
        }
    }

    engine::Vec2 toCanvas(double cssX, double cssY) const {
        return windowToCanvas({static_cast<float>(cssX), static_cast<float>(cssY)},
                              static_cast<int>(cssWidth_), static_cast<int>(cssHeight_));
    }

    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
        return static_cast<WebWindow*>(self)->key(type, *e);
    }
    bool key(int type, const EmscriptenKeyboardEvent& e) {
        audio_.open();
        std::string name = gameKey(e);
        bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        // A printable key also types: its DOM name is the one character it writes, while the
        // others have longer names ("Enter", "Shift").
        bool text = down && !e.ctrlKey && !e.metaKey && !e.altKey && characterCount(e.key) == 1;
        if (text) runtime_.input().typeText(e.key);
        if (name.empty()) return text;
        if (!down) {
            runtime_.input().keyUp(name);
        } else if (!e.repeat || name == "Backspace") {
            // Held keys repeat only where the game wants it: deleting typed text.
            runtime_.input().keyDown(name);
        }
        return true;  // the page must not scroll on arrows and space
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        return static_cast<WebWindow*>(self)->mouse(type, *e);
    }
    bool mouse(int type, const EmscriptenMouseEvent& e) {
        if (e.button != 0) return false;
        audio_.open();
        engine::Vec2 p = toCanvas(e.targetX, e.targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            runtime_.input().pointerDown(p, 0);
            mouseDown_ = true;
        } else if (mouseDown_) {
            runtime_.input().pointerUp(p, 0);
            mouseDown_ = false;
        }
        return true;
    }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        return static_cast<WebWindow*>(self)->touch(type, *e);
    }
    // One pointer per finger, numbered from 1 up (0 is the mouse), so gas and steering can be
    // held with two thumbs at once. The browser's copies of touches as mouse clicks are
    // suppressed by handling the touch.
    bool touch(int type, const EmscriptenTouchEvent& e) {
        bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
        // browsers let sound start at the end of a touch, not at its start
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) audio_.open();
        for (int i = 0; i < e.numTouches; ++i) {
            const EmscriptenTouchPoint& t = e.touches[i];
            if (!t.isChanged) continue;
            engine::Vec2 p = toCanvas(t.targetX, t.targetY);
            if (down) {
                int id = 1;
                while (usedIds_.count(id)) ++id;
                usedIds_.insert(id);
                fingers_[t.identifier] = id;
                runtime_.input().pointerDown(p, id);
            } else if (auto it = fingers_.find(t.identifier); it != fingers_.end()) {
                runtime_.input().pointerUp(p, it->second);
                usedIds_.erase(it->second);
                fingers_.erase(it);
            }
        }
        return true;
    }

    engine::Runtime& runtime_;
    WebOptions options_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
    std::unique_ptr<Renderer> renderer_;
    Mixer mixer_;
    WebAudio audio_;
    double last_ = 0.0;
    double cssWidth_ = 0.0, cssHeight_ = 0.0;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    bool mouseDown_ = false;
    std::map<long, int> fingers_;
    std::set<int> usedIds_;
};

// The page lives until it is closed; so does its window.
std::unique_ptr<WebWindow> theWindow;

}  // namespace

bool startWebWindow(engine::Runtime& runtime, WebOptions options) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.antialias = false;
    // a kept drawing buffer costs the browser a copy of every frame; page screenshots read
    // what the page shows and the game's own are drawn apart (drawToPixels)
    attributes.preserveDrawingBuffer = false;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvasId, &attributes);
    if (context <= 0) {
        engine::log::error("This browser cannot draw the game: it has no WebGL 2");
        return false;
    }
    emscripten_webgl_make_context_current(context);
    if (options.opened) {
        char* renderer = webglRenderer();
        options.opened(renderer ? renderer : "");
        std::free(renderer);
    }
    theWindow = std::make_unique<WebWindow>(runtime, std::move(options), context);
    std::string error;
    if (!theWindow->start(error)) {
        engine::log::error("Cannot draw in this browser: " + error);
        theWindow.reset();
        return false;
    }
    return true;
}

bool saveWebScreenshot(engine::Runtime& runtime, const std::filesystem::path& file, std::string& error) {
    if (!theWindow) {
        error = "the page does not draw";
        return false;
    }
    return theWindow->screenshot(runtime, file, error);
}

}  // namespace present
