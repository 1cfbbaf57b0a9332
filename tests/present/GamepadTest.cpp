/*
 * Drives a virtual SDL controller through the game's own pad handling and checks what comes out:
 * held keys, menu focus and clicks, and the angle of a truck's front wheels. A value set on the
 * virtual joystick turns into SDL events at the next pump, present::Gamepads writes them into the
 * runtime's input, and the frame run straight after lets the game act on them. A test therefore
 * plugs the pad in first, and each change of an axis or a button takes one frame of game time.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/UiKit.h"
#include "present/Gamepad.h"
#include "scenes/GameScenesFixture.h"
#include "state/Options.h"
#include "state/Scenes.h"
#include "support/TestRuntime.h"
#include "vehicle/VehicleController.h"

namespace {

namespace ui = engine::ui;

// A pad plugged in through SDL's virtual joystick, read by the game's pad handling into a
// runtime's input, a frame at a time, as the window does.
class VirtualPad {
public:
    explicit VirtualPad(engine::Runtime& runtime) : runtime_(runtime) {
        EXPECT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // Made after SDL_Init, since the pad handling works through SDL's controller subsystem.
        pads = std::make_unique<present::Gamepads>();
    }
    // The pad handling goes while SDL is still running; SDL_Quit has to come last.
    ~VirtualPad() {
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        pads.reset();
        SDL_Quit();
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void plugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // All of SDL's standard axes and buttons are declared, so a test can work any of them by
        // its enum value.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        // SDL finds a joystick by its instance only once it has been opened. The pump delivers the
        // event for the new device, on which the pad handling opens it, so the lookup below must
        // come after.
        pump();
        joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(joystick, nullptr);
    }
    // Clearing the index keeps the destructor from detaching twice, and the pump lets the pad
    // handling hear of the loss. The axis and button calls must then wait for the next plugIn,
    // which looks the joystick up afresh.
    void pullOut() {
        SDL_JoystickDetachVirtual(device);
        device = -1;
        pump();
    }
    // What the window does before each frame.
    void pump() {
        // The queue is emptied before the frame runs, so the frame already sees every change made
        // since the last one.
        SDL_Event e;
        SDL_PumpEvents();
        while (SDL_PollEvent(&e)) pads->handle(e, runtime_.input());
        runtime_.frame(testing_support::kFrame);
    }
    void axis(SDL_GameControllerAxis a, Sint16 v) {
        SDL_JoystickSetVirtualAxis(joystick, a, v);
        pump();
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        pump();
    }

    std::unique_ptr<present::Gamepads> pads;
    // SDL's device index, or -1 while nothing is plugged in.
    int device = -1;
    SDL_Joystick* joystick = nullptr;

private:
    engine::Runtime& runtime_;
};

// Two buttons on a menu, worked with the pad.
class Gamepad : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        load(addScene("Menu", [this](engine::Scene& s) {
            for (const char* name : {"First", "Second"}) {
                auto& b = ui::button(s, nullptr, name, ui::top, {0, name[0] == 'F' ? 100.0f : 200.0f},
                                     {300, 70}, name);
                // The captured name points to a string literal, so it stays valid after the loop
                // has ended.
                b.onClick.add([this, name] { clicks.push_back(name); });
            }
        }));
    }
    void plugIn() { pad.plugIn(); }
    void pullOut() { pad.pullOut(); }
    void axis(SDL_GameControllerAxis a, Sint16 v) { pad.axis(a, v); }
    void button(SDL_GameControllerButton b, bool down) { pad.button(b, down); }
    bool held(const char* key) { return runtime.input().held(key); }

    // The pad keeps a reference to the runtime, which belongs to the base class and so is built
    // before the pad and destroyed after it.
    VirtualPad pad{runtime};
    std::unique_ptr<present::Gamepads>& pads = pad.pads;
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
    // The order matters, as each case starts from the state the last one left. Of the full travel
    // of 32768, 20000 is 61% and presses the key; 12000 is 37% and keeps it held only because it
    // was held already; 9000 is 27% and lets it go.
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
    // The stick goes over while the d-pad is still down, so the key has two holders when one lets
    // go.
    axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_TRUE(held("PadLeft")) << "the stick still holds it";
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(held("PadA"));
    // Neither the stick nor A is released first, so the keys can only be let go by the loss of the
    // pad.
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
        // Let go each time, so that the next one counts as a new press.
        button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    }
    engine::Button* focused = runtime.buttonFocus().focused(runtime);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->object().name, "Second");
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // the stick works the focus too
    // This press is not released before the check, so the click must come on the way down. The
    // earlier press and release must have given just one click.
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Second", "First"}));
}

// The first level with the pad in hand, past the countdown.
class GamepadRace : public testing_support::KeyboardScenesTest {
protected:
    void SetUp() override {
        load(state::scenes::firstLevel);
        race();
        pad.plugIn();
    }
    // How far the front wheels of the player's truck turn, in degrees, positive to the right.
    float wheelAngle() {
        for (const auto& child : player().children()) {
            if (child->name.rfind("Wheel", 0) != 0 || child->local.position.z <= 0.0f) continue;
            // A wheel's own spin turns about its axle and leaves the axle's direction alone, so
            // only steering shows. Turned 30 degrees to the right, the axle is (0.87, 0, -0.5),
            // and atan2(0.5, 0.87) gives 30 again.
            engine::Vec3 axle = child->local.rotation * engine::Vec3(1.0f, 0.0f, 0.0f);
            return glm::degrees(std::atan2(-axle.z, axle.x));
        }
        ADD_FAILURE() << "no front wheel";
        return 0.0f;
    }
    // Where the wheels settle with the stick at `value` and the d-pad as given.
    float steadyAngle(Sint16 value, bool dpadLeft = false) {
        pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, dpadLeft);
        pad.axis(SDL_CONTROLLER_AXIS_LEFTX, value);
        for (int i = 0; i < 20; ++i) pad.pump();
        return wheelAngle();
    }

    VirtualPad pad{runtime};
};

TEST_F(GamepadRace, TheStickSteersInProportionAndTheDpadAtFullLock) {
    float full = steadyAngle(32767);
    ASSERT_GT(full, 10.0f) << "full stick turns the wheels well over";
    EXPECT_NEAR(player().get<vehicle::VehicleController>()->steer, 1.0f, 1e-6f);
    struct Case {
        const char* what;
        Sint16 stick;
        bool dpadLeft;
        float share;  // of full stick's angle
        float within;
    };
    // Shares are signed, negative to the left. A stick at 2500, about 8% of its travel, must not
    // steer at all, and a quarter of the travel turns the wheels 0.18 of the way rather than 0.25.
    // The d-pad replaces the stick instead of adding to it: left over a half right gives -1, not
    // -0.5.
    const Case cases[] = {
        {"half right", 16384, false, 0.5f, 0.07f},
        {"half left", -16384, false, -0.5f, 0.07f},
        {"a quarter", 8192, false, 0.18f, 0.05f},
        {"a thumb resting off centre", 2500, false, 0.0f, 1e-3f},
        {"centred", 0, false, 0.0f, 1e-3f},
        {"the d-pad over a half stick", 16384, true, -1.0f, 1e-3f},
        {"the d-pad alone", 0, true, -1.0f, 1e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(steadyAngle(c.stick, c.dpadLeft) / full, c.share, c.within);
    }
    // Centres the wheels and lets go of the d-pad, still held from the last case, before the
    // option changes.
    steadyAngle(0);
    runtime.prefs().setInt(state::options::InvertSteering, 1);
    EXPECT_NEAR(steadyAngle(-16384) / full, 0.5f, 0.07f) << "inverted, the stick's left turns right";
}

TEST_F(GamepadRace, APulledPadStopsSteering) {
    // The wheels must be well over to the left first, or finding them straight later would prove
    // nothing.
    EXPECT_LT(steadyAngle(-20000), -5.0f);
    pad.pullOut();
    // the wheels swing back at the steering's own rate, well inside a third of a second
    for (int i = 0; i < 20; ++i) pad.pump();
    EXPECT_NEAR(wheelAngle(), 0.0f, 1e-3f);
    // The analogue value has to be cleared as well, not just the held keys.
    EXPECT_EQ(runtime.input().axis("PadSteer"), 0.0f);
}

}  // namespace
