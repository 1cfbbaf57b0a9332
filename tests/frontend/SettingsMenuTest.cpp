/*
 * Checks the settings menu on two paths: stepping a row through its choices, which stores the
 * preference and changes the running engine at once, and rebinding a control, which waits for the
 * next key. SetUp gives the menu one label per row and one per control, in index order, and runs a
 * frame so that the labels are filled. A binding test calls listen first and then press, and reads
 * the result from the stored binding, the key label and the notice.
 */
#include <string>

#include "engine/PreferenceStore.h"
#include "engine/Runtime.h"
#include "frontend/SettingsMenu.h"
#include "state/Keys.h"
#include "state/Options.h"
#include "support/TestRuntime.h"

namespace {

namespace opt = state::options;

// Compares the text of the keys, not their addresses. Returns -1 for a key without a row, which
// value() would turn into a huge index, so value() needs a key that has one.
int rowOf(const char* key) {
    const auto& rows = frontend::settingRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (std::string(rows[i].key) == key) return static_cast<int>(i);
    return -1;
}

// The settings menu with a label per row and per control, as the menu scene gives it.
class SettingsMenu : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        load(addScene("Menu", [this](engine::Scene& s) {
            menu = &s.create("SettingsMenu").add<frontend::SettingsMenu>();
            for (std::size_t i = 0; i < frontend::settingRows().size(); ++i)
                menu->values.push_back(&s.create("value").add<engine::TextLabel>());
            for (int c = 0; c < opt::controlCount; ++c)
                menu->keyLabels.push_back(&s.create("key").add<engine::TextLabel>());
            menu->notice = &s.create("notice").add<engine::TextLabel>();
        }));
        frames(1);
    }
    // Gives the press and the release a frame each, so that the menu sees the key go down and a
    // following press counts as a new one.
    void press(const std::string& key) {
        runtime.input().keyDown(key);
        frames(1);
        runtime.input().keyUp(key);
        frames(1);
    }
    std::string value(const char* key) { return menu->values[static_cast<std::size_t>(rowOf(key))]->text; }
    frontend::SettingsMenu* menu = nullptr;
};

TEST_F(SettingsMenu, StepsASettingThroughItsChoicesAndPutsItIntoEffectAtOnce) {
    int volume = rowOf(opt::MasterVolume);
    ASSERT_GE(volume, 0);
    EXPECT_EQ(value(opt::MasterVolume), "100%") << "a volume never set is full";
    // Unset volume reads as 100, the last choice, so the first step wraps to 0 and the second
    // reaches 10, which the audio side holds as 0.1.
    menu->step(volume);  // from the last choice round to the first
    EXPECT_EQ(runtime.prefs().getInt(opt::MasterVolume), 0);
    EXPECT_EQ(runtime.audio().master, 0.0f);
    menu->step(volume);
    EXPECT_EQ(value(opt::MasterVolume), "10%");
    EXPECT_FLOAT_EQ(runtime.audio().master, 0.1f);

    EXPECT_EQ(value(opt::Vsync), "On");
    menu->step(rowOf(opt::Vsync));
    EXPECT_FALSE(runtime.renderSettings().vsync);
    menu->step(rowOf(opt::WindowFullScreen));
    EXPECT_TRUE(runtime.renderSettings().fullScreen);
    EXPECT_EQ(value(opt::WindowFullScreen), "On");

    // Difficulty is stored as text and quality as a number, and both wrap: normal, hard, easy, and
    // 1, 2, 0.
    EXPECT_EQ(value(state::keys::Difficulty), "Normal");
    menu->step(rowOf(state::keys::Difficulty));
    EXPECT_EQ(runtime.prefs().getString(state::keys::Difficulty), "hard");
    menu->step(rowOf(state::keys::Difficulty));
    EXPECT_EQ(runtime.prefs().getString(state::keys::Difficulty), "easy");

    EXPECT_EQ(value(state::keys::GraphicsQuality), "Medium");
    menu->step(rowOf(state::keys::GraphicsQuality));
    EXPECT_EQ(runtime.prefs().getInt(state::keys::GraphicsQuality), 2);
    EXPECT_EQ(runtime.renderSettings().qualityLevel, 2);
    menu->step(rowOf(state::keys::GraphicsQuality));
    EXPECT_EQ(runtime.renderSettings().qualityLevel, 0);

    // With 55 there is no current choice to move on from, so stepping starts again at the first
    // one, 0.
    runtime.prefs().setInt(opt::MasterVolume, 55);  // edited by hand: not a choice
    menu->step(volume);
    EXPECT_EQ(runtime.prefs().getInt(opt::MasterVolume), 0);
}

TEST_F(SettingsMenu, BindsTheNextKeyPressedAndKeepsItInTheSavedStore) {
    menu->listen(opt::Gas);
    EXPECT_EQ(menu->keyLabels[opt::Gas]->text, "...");
    press("G");
    // -1 means that no control is waiting for a key.
    EXPECT_EQ(menu->listening(), -1);
    EXPECT_EQ(menu->keyLabels[opt::Gas]->text, "G");
    EXPECT_EQ(opt::boundKey(runtime.prefs(), opt::Gas), "G");
    ASSERT_TRUE(runtime.prefs().save());
    // Reads the saved file through a second store, so the binding is proven to be on disk and not
    // just in memory.
    engine::PreferenceStore reopened(dir / "prefs.sqlite");
    EXPECT_EQ(opt::boundKey(reopened, opt::Gas), "G");
    EXPECT_EQ(opt::boundKey(reopened, opt::Brake), "Down") << "the others keep their defaults";
}

// A refused key ends the wait as well, and the control keeps the binding it had. The conflict
// check covers default bindings that were never stored, such as the camera's "C".
TEST_F(SettingsMenu, RefusesAKeyThatAlreadyWorksAnotherControl) {
    struct Case {
        int control;
        const char* key;
        const char* kept;
    };
    const Case cases[] = {
        {opt::Nitro, "C", "Space"},      // the camera's default key
        {opt::Gas, "Escape", "Up"},      // Esc gives up rather than binding
        {opt::Pause, "Left", "Escape"},  // steering's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        menu->listen(c.control);
        press(c.key);
        EXPECT_EQ(opt::boundKey(runtime.prefs(), c.control), c.kept);
        EXPECT_EQ(menu->listening(), -1);
    }
    // Left by the last case; the message names both the key and the control that holds it.
    EXPECT_EQ(menu->notice->text, "Left already works Steer left: choose another key");
    menu->listen(opt::Camera);
    press("C");  // its own key again is no conflict
    EXPECT_EQ(opt::boundKey(runtime.prefs(), opt::Camera), "C");
    EXPECT_EQ(menu->notice->text, "");
}

// Down may also be a candidate for a binding, so button focus is suspended during the wait. It
// must resume however the wait ends: by a refused key, or by the menu being switched off with no
// key pressed.
TEST_F(SettingsMenu, KeepsTheButtonFocusOutOfTheWayOnlyWhileWaitingForAKey) {
    menu->listen(opt::Reset);
    EXPECT_TRUE(runtime.buttonFocus().suspended);
    press("Down");
    EXPECT_EQ(opt::boundKey(runtime.prefs(), opt::Reset), "R") << "refused: the brake has it";
    EXPECT_FALSE(runtime.buttonFocus().suspended);
    menu->listen(opt::Reset);
    menu->object().setActive(false);  // the screen left while waiting
    EXPECT_FALSE(runtime.buttonFocus().suspended);
}

}  // namespace
