/*
 * Opens an SDL window with a GL context and runs the game in it, frame by frame. GameWindow hooks
 * its renderer into the runtime's draw callback; run() then polls events through WindowLoop,
 * advances the runtime, feeds the mixer, swaps buffers and sleeps until the next deadline. The
 * runtime's render settings are shared both ways: the game writes the mode it wants, and the
 * window writes back its real size and place. Teardown runs in a fixed order, with the GL context
 * going last.
 */
#include "present/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "present/Canvas.h"
#include "present/Gamepad.h"
#include "present/GlContext.h"
#include "present/Mixer.h"
#include "present/Renderer.h"
#include "present/Screenshot.h"

namespace present {

namespace {

struct Mode {
    int width, height;
    bool fullScreen;
    bool operator==(const Mode&) const = default;
};

// Carries SDL's events into the runtime and the runtime's display settings out to SDL. applied_
// remembers the last mode dealt with, so that neither direction echoes the other.
class WindowLoop {
public:
    WindowLoop(engine::Runtime& runtime, const WindowOptions& options, SDL_Window* window)
        : runtime_(runtime), options_(options), window_(window) {}

    void reportDisplay() {
        SDL_DisplayMode dm;
        // SDL gives a negative index when it cannot tell the display; the first one stands in. If
        // the query fails, the settings keep their old values.
        if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &dm) == 0) {
            runtime_.renderSettings().displayWidth = dm.w;
            runtime_.renderSettings().displayHeight = dm.h;
        }
    }

    // The game sets the wanted size and mode; the window follows when they change.
    void applyMode() {
        engine::RenderSettings& rs = runtime_.renderSettings();
        Mode wanted{rs.width, rs.height, rs.fullScreen};
        // Desktop full screen takes the desktop's resolution, so going from 1280x720 to 1920x1080
        // while full screen changes nothing on screen and is only noted.
        if (wanted == applied_ || (wanted.fullScreen && applied_.fullScreen)) {
            applied_ = wanted;
            return;
        }
        if (wanted.fullScreen) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            // Full screen is left first, so that the size goes to an ordinary window.
            SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowSize(window_, std::clamp(wanted.width, 320, 16384),
                              std::clamp(wanted.height, 180, 16384));
        }
        // Holds the request as asked, not as clamped: a width of 100 opens at 320, yet compares
        // equal on the next frame instead of resizing again.
        applied_ = wanted;
        reportDisplay();
    }

    void start() {
        engine::RenderSettings& rs = runtime_.renderSettings();
        // The window is created windowed at this size, so applyMode has work here only if the
        // settings ask for full screen.
        applied_ = {rs.width, rs.height, false};
        reportDisplay();
        applyMode();
    }

    // False when the window was closed.
    bool pollEvents() {
        SDL_Event e;
        // A quit does not cut the loop short: the rest of the queue is still delivered.
        bool open = true;
        while (SDL_PollEvent(&e)) {
            // The pads see each event first, and what they take goes no further.
            if (pads_.handle(e, runtime_.input())) continue;
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    key(e.key);
                    break;
                case SDL_TEXTINPUT:
                    runtime_.input().queue({engine::InputEvent::Kind::Text, {}, e.text.text});
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Touches come as finger events; SDL's copies of them as mouse clicks are skipped.
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        pointer(e.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(e.button.x),
                                static_cast<float>(e.button.y), 0);
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID) {
                        int w = 0, h = 0;
                        SDL_GetWindowSize(window_, &w, &h);
                        runtime_.input().pointerMove(windowToCanvas(
                            {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, w, h));
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERUP: {
                    int w = 0, h = 0;
                    SDL_GetWindowSize(window_, &w, &h);
                    // SDL gives finger positions as shares of the window, 0 to 1, where the mouse
                    // comes in window units: 0.5 across a 1280 wide window is 640.
                    pointer(e.type == SDL_FINGERDOWN, e.tfinger.x * static_cast<float>(w),
                            e.tfinger.y * static_cast<float>(h),
                            finger(e.tfinger.fingerId, e.type == SDL_FINGERUP));
                    break;
                }
                // A phone ends a game in the background without a word: what is not on the
                // disk when it leaves the screen is lost.
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_TERMINATING:
                    (void)runtime_.prefs().save();
                    break;
                case SDL_WINDOWEVENT:
                    windowEvent(e.window);
                    break;
                default:
                    break;
            }
        }
        return open;
    }

    // Vsync follows the game's setting where the driver honours it; the loop paces itself anyway.
    // An unpaced loop (measuring how fast frames draw) never waits for the screen.
    void applyVsync(bool paced) {
        bool wanted = paced && runtime_.renderSettings().vsync;
        if (vsync_ == static_cast<int>(wanted)) return;
        vsync_ = wanted;
        SDL_GL_SetSwapInterval(wanted ? 1 : 0);
    }

private:
    void windowEvent(const SDL_WindowEvent& w) {
        engine::RenderSettings& rs = runtime_.renderSettings();
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The full-screen size must not overwrite the windowed one, which is needed on the
                // way back.
                if (applied_.fullScreen) break;
                // A window resized by hand is the new windowed size.
                rs.width = w.data1;
                rs.height = w.data2;
                // Noted as applied too, or applyMode would take the new size for a request by the
                // game and resize the window again.
                applied_ = {rs.width, rs.height, rs.fullScreen};
                break;
            case SDL_WINDOWEVENT_MOVED:
                if (applied_.fullScreen) break;
                // The constructor moves a new window to x and y only when this is set; otherwise
                // the system's choice stands.
                rs.placed = true;
                rs.x = w.data1;
                rs.y = w.data2;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                runtime_.platform().windowFocused = false;
                (void)runtime_.prefs().save();
                break;
            case SDL_WINDOWEVENT_HIDDEN:
                (void)runtime_.prefs().save();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                runtime_.platform().windowFocused = true;
                break;
            default:
                break;
        }
    }

    void key(const SDL_KeyboardEvent& k) {
        // F12 never reaches the game, neither its press nor its release.
        if (k.keysym.sym == SDLK_F12) {
            if (k.type == SDL_KEYDOWN && !k.repeat) screenshot();
            return;
        }
        std::string name = keyName(k.keysym.sym);
        if (name.empty()) return;
        if (k.type == SDL_KEYUP) {
            runtime_.input().keyUp(name);
            return;
        }
        // Held keys repeat only where the game wants it: deleting typed text.
        if (k.repeat && name != "Backspace") return;
        runtime_.input().keyDown(name);
    }

    // Mouse and fingers meet here, in window units; the id tells them apart, so a release ends the
    // press made with the same id.
    void pointer(bool down, float x, float y, int id) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        engine::Vec2 p = windowToCanvas({x, y}, w, h);
        if (down)
            runtime_.input().pointerDown(p, id);
        else
            runtime_.input().pointerUp(p, id);
    }

    // Fingers get small numbers from 1 up (0 is the mouse), so gas and steering can be
    // held with two thumbs at once.
    int finger(SDL_FingerID sdlId, bool lifting) {
        auto it = fingers_.find(sdlId);
        int id = 0;
        if (it != fingers_.end()) {
            id = it->second;
        } else {
            // The smallest free number is taken: with fingers 1 and 2 down, lifting the first
            // frees 1 for the next touch while the other stays 2.
            for (id = 1; usedIds_.count(id); ++id) {
            }
            fingers_[sdlId] = id;
            usedIds_.insert(id);
        }
        // The number is freed only after it has been read, so the release still carries the id of
        // its press.
        if (lifting) {
            fingers_.erase(sdlId);
            usedIds_.erase(id);
        }
        return id;
    }
    std::map<SDL_FingerID, int> fingers_;
    std::set<int> usedIds_;

    void screenshot() {
        if (options_.screenshotDir.empty()) return;
        // The tick count is in milliseconds since SDL started, which keeps the names of one run's
        // shots apart.
        auto file = options_.screenshotDir / ("screenshot-" + std::to_string(SDL_GetTicks()) + ".png");
        std::string error;
        if (saveScreenshot(runtime_, file, error))
            engine::log::info("Screenshot saved to " + file.string());
        else
            engine::log::warning("Screenshot not saved: " + error);
    }

    engine::Runtime& runtime_;
    const WindowOptions& options_;
    SDL_Window* window_;
    Mode applied_{1280, 720, false};
    Gamepads pads_;
    // Neither on nor off, so the first applyVsync always reaches SDL.
    int vsync_ = -1;
};

}  // namespace

// Each frame's time from the start of its update to its finished pixels, and what it drew.
class FrameLog {
public:
    void first(std::chrono::steady_clock::duration sinceStart) {
        lines_ += "# first frame " +
                  std::to_string(std::chrono::duration<double, std::milli>(sinceStart).count()) +
                  " ms after start\n";
    }
    // `began` counts from the game's start, so a frame rate can be read off any stretch of
    // frames, waits between them included.
    void add(std::chrono::steady_clock::duration began, std::chrono::steady_clock::duration d,
             const FrameStats& stats, const std::string& scene) {
        using ms = std::chrono::duration<double, std::milli>;
        // Lines gather in memory and are written once at the end, so no frame's time includes
        // writing the log to disk.
        lines_ += std::to_string(ms(began).count()) + " " + std::to_string(ms(d).count()) + " " +
                  std::to_string(stats.drawCalls) + " " + std::to_string(stats.objectsDrawn) + " " +
                  std::to_string(stats.triangles) + " " + scene + "\n";
    }
    bool write(const std::filesystem::path& file, std::string& error) const {
        std::ofstream out(file);
        // the process's peak memory so far, where the system reports it
        std::ifstream status("/proc/self/status");
        // Where there is no such file the loop body never runs, and the log simply lacks this
        // line.
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) out << "# peak memory " << line.substr(6) << "\n";
        out << "# began_ms frame_ms draw_calls objects_drawn triangles scene\n" << lines_;
        // Closing flushes what is buffered, so a full disk shows in the stream's state before it
        // is tested.
        out.close();
        if (!out) error = file.string() + ": cannot write";
        return static_cast<bool>(out);
    }

private:
    std::string lines_;
};

// Members are destroyed in reverse order: the audio device goes before the mixer it was built
// from, and the renderer goes last.
struct GameWindow::Parts {
    Parts(engine::Runtime& runtime, const WindowOptions& options, GlWindow& gl)
        : loop(runtime, options, gl.window) {}
    std::unique_ptr<Renderer> renderer;
    Mixer mixer;
    // Opened once the first frame is up: finding no sound card can take a tenth of a
    // second, and the menu need not wait for it. What plays before starts with the device.
    std::optional<AudioDevice> audio;
    WindowLoop loop;
    std::function<void(engine::Runtime&)> previousDraw;
    FrameLog log;
    long frames = 0;
};

// On failure parts_ stays empty and the reason is logged; run, mixer and the destructor all test
// parts_ before anything else.
GameWindow::GameWindow(engine::Runtime& runtime, const WindowOptions& options)
    : runtime_(runtime), options_(options), gl_(std::make_unique<GlWindow>()) {
    // Keeps a full-screen window up when the focus moves to another one.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    engine::RenderSettings& rs = runtime.renderSettings();
    std::string error;
    if (!createGlWindow(options.title.c_str(), std::clamp(rs.width, 320, 16384),
                        std::clamp(rs.height, 180, 16384), false, *gl_, error)) {
        engine::log::error("Cannot open the window: " + error);
        gl_.reset();
        return;
    }
    // With no display SDL falls back to a window nobody sees, which would run until killed.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool unseen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // An unseen driver is accepted only if the environment names that very driver; with the
    // variable unset, SDL's own fallback to it is refused.
    if (unseen && !(asked && std::strcmp(asked, driver) == 0)) {
        engine::log::error(
            "Cannot open the window: no display (run with --headless, or set SDL_VIDEODRIVER=offscreen to "
            "draw without one)");
        destroyGlWindow(*gl_);
        gl_.reset();
        return;
    }
    if (rs.placed) SDL_SetWindowPosition(gl_->window, rs.x, rs.y);
    auto renderer = std::make_unique<Renderer>();
    if (!renderer->error().empty()) {
        engine::log::error("Cannot draw in the window: " + renderer->error());
        // The renderer goes while its GL context is still current, as its GL objects cannot be
        // deleted without one.
        renderer.reset();
        destroyGlWindow(*gl_);
        gl_.reset();
        return;
    }
    parts_ = std::make_unique<Parts>(runtime, options_, *gl_);
    parts_->renderer = std::move(renderer);
    setWindowRenderer(parts_->renderer.get());
    if (options_.opened) {
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        options_.opened(name ? name : "");
    }
    SDL_StartTextInput();
    parts_->loop.start();
    parts_->loop.applyVsync(paced());
    // An earlier hook is kept: it runs before the renderer in each draw, and the destructor puts
    // it back.
    parts_->previousDraw = runtime.draw;
    runtime.draw = [this](engine::Runtime& rt) {
        if (parts_->previousDraw) parts_->previousDraw(rt);
        int w = 0, h = 0;
        // This size is in pixels, which on a high-density display exceeds the window units that
        // input and setScreenSize use.
        SDL_GL_GetDrawableSize(gl_->window, &w, &h);
        parts_->renderer->render(rt, 0, w, h);
    };
    // Set one period back, so the first frame's step is about 1/60 s at 60 frames a second rather
    // than nearly zero.
    last_ = Clock::now() - period();
    deadline_ = Clock::now();
}

GameWindow::~GameWindow() {
    if (!parts_) return;
    // The installed hook captures this window, so it is taken out before anything it uses is
    // destroyed. After that the renderer is unregistered, then freed, and only then does the
    // context go.
    runtime_.draw = parts_->previousDraw;
    std::string error;
    if (!options_.frameLog.empty() && !parts_->log.write(options_.frameLog, error))
        engine::log::warning("Frame log not written: " + error);
    SDL_StopTextInput();
    setWindowRenderer(nullptr);
    parts_.reset();
    destroyGlWindow(*gl_);
}

GameWindow::Clock::duration GameWindow::period() const {
    // A rate of 60 gives about 16.7 ms; zero or less counts as 1, which avoids dividing by zero
    // and gives a full second.
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(1, options_.framesPerSecond)));
}

Mixer* GameWindow::mixer() { return parts_ ? &parts_->mixer : nullptr; }

// A negative count runs until the window closes. True means the count ran out and run may be
// called again; once closed_ is set, each later call returns false at once.
bool GameWindow::run(long frames) {
    if (!parts_ || closed_) return false;
    for (long i = 0; frames < 0 || i < frames; ++i) {
        // beforeFrame is not called once the window has been closed; its returning false closes
        // the window as well.
        if (!parts_->loop.pollEvents() || (options_.beforeFrame && !options_.beforeFrame(runtime_))) {
            closed_ = true;
            return false;
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(gl_->window, &w, &h);
        runtime_.setScreenSize(w, h);
        auto now = Clock::now();
        // Measured from one frame's start to the next, so the sleep between them counts as game
        // time.
        runtime_.frame(std::chrono::duration<float>(now - last_).count());
        last_ = now;
        feedMixer(runtime_, parts_->mixer);
        SDL_GL_SwapWindow(gl_->window);
        if (!options_.frameLog.empty()) {
            glFinish();  // the frame's pixels are done, not only queued
            if (parts_->frames == 0) parts_->log.first(Clock::now() - options_.started);
            // The time taken includes the buffer swap, and with it any wait for vsync, but not the
            // polling of events.
            parts_->log.add(now - options_.started, Clock::now() - now, parts_->renderer->stats(),
                            runtime_.activeScene().name());
        }
        ++parts_->frames;
        if (!parts_->audio) parts_->audio.emplace(parts_->mixer);
        // Done after the frame, so a change of mode the game made during it takes hold before the
        // next one.
        parts_->loop.applyMode();
        parts_->loop.applyVsync(paced());
        if (runtime_.platform().quitRequested()) {
            closed_ = true;
            return false;
        }
        if (!paced()) continue;
        // Stepping from the last deadline, not from now, lets small delays even out. At 60 frames
        // a second, a frame 10 ms late only shortens the next wait, while one 40 ms late restarts
        // the schedule from now.
        deadline_ += period();
        now = Clock::now();
        if (deadline_ < now - period()) deadline_ = now;  // fell behind: do not race to catch up
        std::this_thread::sleep_until(deadline_);
    }
    return true;
}

bool GameWindow::runFor(double seconds) {
    // Frame times never sum to exactly the wait; the frame that comes nearest ends it, as a
    // headless run of 60 Hz frames would.
    const double until = runtime_.time().unscaledTime + seconds;
    // For one second at 60 Hz, frame 59 reaches 0.983 + 0.008, still short, and frame 60 ends the
    // wait even if its sum is 0.99999.
    while (runtime_.time().unscaledTime + 0.5 * runtime_.time().unscaledDelta < until)
        if (!run(1)) return false;
    return true;
}

// Returns the process's exit status: 1 only if the window could not open, 0 however the run ended.
int runWindow(engine::Runtime& runtime, const WindowOptions& options) {
    GameWindow window(runtime, options);
    if (!window.open()) return 1;
    window.run(options.maxFrames);
    return 0;
}

}  // namespace present
