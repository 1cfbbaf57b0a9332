/*
 * Sends key and pad presses to a menu and checks which button has the focus and which ones were
 * clicked. The buttons' handlers write their names into clicks, so a test presses keys in turn and
 * compares that list and the focused name. The focus carries over from one key to the next, which
 * makes the order of the presses part of a case.
 */
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/UiKit.h"
#include "support/TestRuntime.h"

namespace {

namespace ui = engine::ui;

// A screen as a player meets it: a column of three buttons, one beside the middle one, one
// that cannot take the focus, and a panel that covers a button of the screen below.
class UiFocus : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        load(addScene("Menu", [this](engine::Scene& s) {
            auto add = [&](const std::string& name, engine::Vec2 pos) -> engine::Button& {
                auto& b = ui::button(s, nullptr, name, ui::topLeft, pos, {200, 60}, name);
                // name is captured by value because the handler runs long after this call has
                // returned.
                b.onClick.add([this, name] { clicks.push_back(name); });
                return b;
            };
            add("Top", {100, 100});
            add("Middle", {100, 200});
            add("Bottom", {100, 300});
            add("Beside", {500, 210});
            add("Pedal", {500, 300}).focusable = false;
            add("Covered", {400, 100});
            // The panel is made after Covered, which puts it on top.
            ui::panel(s, nullptr, "Cover", ui::topLeft, {350, 50}, {300, 100});
            add("Back", {900, 500}).cancel = true;
        }));
    }
    void key(const std::string& k) {
        runtime.input().keyDown(k);
        frames(1);
        runtime.input().keyUp(k);
        frames(1);
    }
    std::string focused() {
        engine::Button* b = runtime.buttonFocus().focused(runtime);
        return b ? b->object().name : "";
    }
    engine::Button& button(const std::string& name) {
        return *runtime.findByName(name)->get<engine::Button>();
    }
    std::vector<std::string> clicks;
};

TEST_F(UiFocus, ArrowsAndThePadMoveTheFocusToTheNearestButtonThatWay) {
    struct Step {
        const char* key;
        const char* focused;
    };
    const Step steps[] = {
        {"Down", "Top"},  // the first key takes the first button in reading order
        {"Down", "Middle"},    {"PadDown", "Bottom"},
        {"Down", "Bottom"},  // Back lies far off to the side
        {"Up", "Middle"},      {"PadUp", "Top"},
        {"Right", "Beside"},  // not Covered, straight ahead but under the panel
        {"PadLeft", "Middle"},
    };
    for (const Step& step : steps) {
        key(step.key);
        EXPECT_EQ(focused(), step.focused) << "after " << step.key;
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiFocus, ReturnAndThePadsAClickTheFocusedButtonAndEscapeTheWayBack) {
    key("Return");
    EXPECT_TRUE(clicks.empty()) << "nothing focused, nothing clicked";
    key("Down");
    key("Return");
    key("Down");
    key("PadA");
    key("Escape");
    key("PadB");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Top", "Middle", "Back", "Back"}));
}

TEST_F(UiFocus, AButtonThatIsHiddenOrSwitchedOffLosesTheFocus) {
    key("Down");
    ASSERT_EQ(focused(), "Top");
    button("Top").interactable = false;
    // No frame runs in between: the focus has to be right when it is asked for, not just after the
    // next key.
    EXPECT_EQ(focused(), "");
    key("Return");
    EXPECT_TRUE(clicks.empty());
    button("Top").interactable = true;
    // This key must land on Top again and not move on from it. Had it reached Middle, the Return
    // after Top is hidden would click Middle and clicks would not be empty.
    key("Down");
    runtime.findByName("Top")->setActive(false);
    key("Return");
    EXPECT_TRUE(clicks.empty());
    key("Down");
    EXPECT_EQ(focused(), "Middle") << "with the focus gone the next key starts over";
}

TEST_F(UiFocus, KeysGoToATextFieldBeingTypedInNotToTheButtons) {
    auto& field = runtime.activeScene().create("field").add<engine::TextInput>();
    runtime.focus(&field);
    key("Down");
    // This Return belongs to the field, so it ends the typing without clicking a button.
    key("Return");
    EXPECT_EQ(focused(), "");
    EXPECT_TRUE(clicks.empty());
    key("Down");
    EXPECT_EQ(focused(), "Top") << "Return ended the typing";
}

TEST_F(UiFocus, ASuspendedFocusLeavesEveryKeyToTheGame) {
    runtime.buttonFocus().suspended = true;
    key("Down");
    // Without the suspension this would click Back, which needs no focus for that.
    key("Escape");
    EXPECT_EQ(focused(), "");
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
