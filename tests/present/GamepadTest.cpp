#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/UiKit.h"
#include "present/Gamepad.h"
#include "support/TestRuntime.h"

namespace {

namespace ui = engine::ui;

// A pad plugged in through SDL's virtual joystick, read by the game's pad handling into a
// runtime's input, a frame at a time.
class Gamepad : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        pads = std::make_unique<present::Gamepads>();
        load(addScene("Menu", [this](engine::Scene& s) {
            for (const char* name : {"First", "Second"}) {
                auto& b = ui::button(s, nullptr, name, ui::top, {0, name[0] == 'F' ? 100.0f : 200.0f},
                                     {300, 70}, name);
                b.onClick.add([this, name] { clicks.push_back(name); });
            }
        }));
    }
    void TearDown() override {
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        pads.reset();
        SDL_Quit();
    }
    void plugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        pump();
        joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(joystick, nullptr);
    }
    void pullOut() {
        SDL_JoystickDetachVirtual(device);
        device = -1;
        pump();
    }
    // What the window does before each frame.
    void pump() {
        SDL_Event e;
        SDL_PumpEvents();
        while (SDL_PollEvent(&e)) pads->handle(e, runtime.input());
        frames(1);
    }
    void axis(SDL_GameControllerAxis a, Sint16 v) {
        SDL_JoystickSetVirtualAxis(joystick, a, v);
        pump();
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        pump();
    }
    bool held(const char* key) { return runtime.input().held(key); }

    std::unique_ptr<present::Gamepads> pads;
    int device = -1;
    SDL_Joystick* joystick = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(Gamepad, TheStickAndTheTriggersBecomeHeldPadKeysPastHalfWay) {
    plugIn();
    EXPECT_EQ(pads->connected(), 1);
    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 value;
        const char* key;
        bool held;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -8000, "PadLeft", false},  // a resting thumb
        {SDL_CONTROLLER_AXIS_LEFTX, -20000, "PadLeft", true},
        {SDL_CONTROLLER_AXIS_LEFTX, -12000, "PadLeft", true},  // easing off, still over a third
        {SDL_CONTROLLER_AXIS_LEFTX, -9000, "PadLeft", false},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "PadRight", true},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, "PadRight", false},
        // a virtual pad's trigger rests at the bottom of the raw range
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "PadGas", true},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768, "PadGas", false},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "PadBrake", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.value));
        axis(c.axis, c.value);
        EXPECT_EQ(held(c.key), c.held);
    }
}

TEST_F(Gamepad, TheDpadAndTheStickHoldOneKeyTogetherAndAPulledPadLetsGo) {
    plugIn();
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_TRUE(held("PadLeft")) << "the stick still holds it";
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(held("PadA"));
    pullOut();
    EXPECT_EQ(pads->connected(), 0);
    EXPECT_FALSE(held("PadLeft"));
    EXPECT_FALSE(held("PadA"));
    plugIn();  // plugged in again while the game runs
    EXPECT_EQ(pads->connected(), 1);
    button(SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_TRUE(held("PadY"));
}

TEST_F(Gamepad, MovesTheMenuFocusAndClicksWithA) {
    plugIn();
    for (int i = 0; i < 2; ++i) {
        button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    }
    engine::Button* focused = runtime.buttonFocus().focused(runtime);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->object().name, "Second");
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // the stick works the focus too
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Second", "First"}));
}

}  // namespace
