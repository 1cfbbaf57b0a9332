#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/SceneObject.h"
#include "present/Mixer.h"
#include "present/Window.h"
#include "support/TestRuntime.h"

namespace {

class GameWindowTest : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Held for the whole program, so the GL driver stays loaded until LeakSanitizer
        // looks: its leaks are suppressed by the driver's name, which an unloaded one has lost.
        static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        (void)video;
        load(addScene("empty", [](engine::Scene& s) { s.create("camera").add<engine::Camera>(); }));
    }
};

// A script's wait is the game's time, however fast the window draws: a window drawing as
// fast as it can or slower than 60 Hz still lets a level's load and countdown run out.
TEST_F(GameWindowTest, AWaitRunsFramesUntilItsGameTimeHasPassedAtAnyFrameRate) {
    for (int fps : {0, 30}) {
        SCOPED_TRACE("frames per second " + std::to_string(fps));
        present::WindowOptions options;
        options.framesPerSecond = fps;
        present::GameWindow window(runtime, options);
        if (!window.open()) GTEST_SKIP() << "no window here";
        const double start = runtime.time().unscaledTime;
        const long frames = runtime.time().frameCount;
        ASSERT_TRUE(window.runFor(0.5));
        EXPECT_GT(runtime.time().frameCount, frames);
        EXPECT_NEAR(runtime.time().unscaledTime - start, 0.5, runtime.time().unscaledDelta);
    }
}

// Finding no sound card can take a tenth of a second, so the window shows its first frame
// before it looks for one; a click asked for before then is heard once the device is open.
TEST_F(GameWindowTest, OpensTheSoundDeviceAfterItsFirstFrameAndPlaysWhatWaitedForIt) {
    const present::WindowOptions options;  // the window keeps them
    present::GameWindow window(runtime, options);
    if (!window.open()) GTEST_SKIP() << "no window here";
    ASSERT_NE(window.mixer(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the sound device was looked for before the first frame";
    window.mixer()->play("click", 1.0f, engine::Bus::Ui);
    ASSERT_TRUE(window.run(1));
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // the silent driver takes the sound at the real pace: the 40 ms click is soon played out
    for (int i = 0; i < 200 && window.mixer()->voiceCount() > 0; ++i) SDL_Delay(10);
    EXPECT_EQ(window.mixer()->voiceCount(), 0u) << "nothing took the sound";
}

}  // namespace
