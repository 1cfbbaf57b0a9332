/*
 * Drives the race through key and pad events and checks what the truck's controller, the pause
 * panel and the time scale make of them. The pause tests also take the window's focus away and
 * give it back. Each test loads the first level, and the truck accepts input once race() has taken
 * it past the countdown.
 */
#include <gtest/gtest.h>

#include "GameScenesFixture.h"
#include "state/Options.h"
#include "state/Scenes.h"
#include "vehicle/VehicleController.h"

namespace {

using testing_support::KeyboardScenesTest;

class RaceKeys : public KeyboardScenesTest {
protected:
    // Looked up on each call rather than stored, because loading a scene brings a new truck.
    vehicle::VehicleController& drive() { return *player().get<vehicle::VehicleController>(); }
    bool pauseShown() { return runtime.findByName("pauseScreen")->activeSelf(); }
};

TEST_F(RaceKeys, TheBoundKeysAndThePadWorkTheControls) {
    struct Case {
        const char* key;
        bool invert;
        float gas, brake, steer;
    };
    // the brakes last: letting go of the brake presses the gas again
    const Case cases[] = {
        {"Up", false, 1, 0, 0},       {"PadGas", false, 1, 0, 0}, {"Left", false, 0, 0, -1},
        {"PadLeft", false, 0, 0, -1}, {"Right", false, 0, 0, 1},  {"Left", true, 0, 0, 1},
        {"PadRight", true, 0, 0, -1}, {"Down", false, 0, 1, 0},   {"PadBrake", false, 0, 1, 0},
    };
    load(state::scenes::firstLevel);
    race();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.invert ? " inverted" : ""));
        // Changed in mid-race without a reload, so the controls have to follow the setting as it
        // stands.
        runtime.prefs().setInt(state::options::InvertSteering, c.invert ? 1 : 0);
        key(c.key, true);
        frames(2);
        EXPECT_EQ(drive().gas, c.gas);
        EXPECT_EQ(drive().brake, c.brake);
        EXPECT_EQ(drive().steer, c.steer);
        key(c.key, false);
        frames(2);
        // Only steering is checked after the release, since letting go of the brake brings the gas
        // back.
        EXPECT_EQ(drive().steer, 0.0f);
    }
}

TEST_F(RaceKeys, ThePadPausesWithStartAndResumesWithB) {
    load(state::scenes::firstLevel);
    race();
    key("PadStart", true);
    key("PadStart", false);
    EXPECT_TRUE(pauseShown());
    EXPECT_EQ(runtime.time().timeScale, 0.0f);
    key("PadB", true);
    key("PadB", false);
    EXPECT_FALSE(pauseShown());
    EXPECT_EQ(runtime.time().timeScale, 1.0f);
}

TEST_F(RaceKeys, AWindowLeftForAnotherPausesTheRaceUntilThePlayerResumes) {
    load(state::scenes::firstLevel);
    runtime.platform().windowFocused = false;
    frames(30);
    EXPECT_FALSE(pauseShown()) << "the countdown has no pause";
    // The focus is still away when the countdown ends, so the pause comes without a new loss of
    // focus.
    race();
    EXPECT_TRUE(pauseShown()) << "paused as soon as the race can be";
    EXPECT_EQ(runtime.time().timeScale, 0.0f);
    EXPECT_EQ(runtime.audio().volume, 0.0f);
    runtime.platform().windowFocused = true;
    frames(30);
    // Regaining focus does not resume the race by itself; that takes the Escape press below.
    EXPECT_TRUE(pauseShown()) << "the pause panel waits on return";
    key("Escape", true);
    key("Escape", false);
    EXPECT_FALSE(pauseShown());
    EXPECT_EQ(runtime.time().timeScale, 1.0f);

    runtime.platform().windowFocused = false;  // and again in mid-race
    frames(1);
    EXPECT_TRUE(pauseShown());
}

}  // namespace
