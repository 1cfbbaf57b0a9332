/*
 * Checks which of the name panel and the menu opens at the start, and that a typed name is stored
 * and opens the menu. The scene's builder runs when start() loads it and reads the fixture's flags
 * then, so a test sets those flags, the preferences and the cross-scene state beforehand. Names
 * arrive as queued pointer, text and key events, which end in GetInput through the field's
 * onEndEdit. Each load builds the objects anew and refreshes the fixture's pointers.
 */
#include <string>

#include "engine/Ui.h"
#include "frontend/EnterUserName.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "support/TestRuntime.h"

namespace {

using frontend::EnterUserName;

// The name panel of the menu scene: a text field whose end of editing commits the name,
// and the menu object it opens.
class EnterUserNameTest : public testing_support::RuntimeTest {
protected:
    EnterUserNameTest() {
        state::resetStatics();
        addScene("Menu", [this](engine::Scene& s) {
            auto& panel = s.create("Name");
            auto& field = s.create("inputtext", &panel);
            field.add<engine::UiRect>().size = engine::Vec2(400.0f, 60.0f);
            input = &field.add<engine::TextInput>();
            auto& menuObject = s.create("menu");
            menuObject.setActive(menuStartsActive);
            names = &s.create("EnterUserName").add<EnterUserName>();
            names->inputtext = withField ? input : nullptr;
            names->menu = &menuObject;
            names->Name = &panel;
            input->onEndEdit.bind(*names, &EnterUserName::GetInput);
        });
    }
    // Fromgameplay is static and would otherwise carry over into whichever test runs next.
    ~EnterUserNameTest() override { state::resetStatics(); }

    void start() {
        load(0);
        frames(1);
    }
    bool active(const std::string& name) { return runtime.findByName(name)->activeSelf(); }
    // Types into the field through real pointer and key events; Return ends the edit.
    void typeName(const std::string& name) {
        // The click has to land on the field to give it the focus; (640, 360) is the centre of a
        // 1280 by 720 window. An empty name sends no text event, but Return still ends the edit
        // and commits it.
        runtime.input().queue({engine::InputEvent::Kind::PointerDown, engine::Vec2(640.0f, 360.0f), {}});
        runtime.input().queue({engine::InputEvent::Kind::PointerUp, engine::Vec2(640.0f, 360.0f), {}});
        if (!name.empty()) runtime.input().queue({engine::InputEvent::Kind::Text, {}, name});
        runtime.input().keyDown("Return");
        frames(1);
        runtime.input().keyUp("Return");
        frames(1);
    }

    bool menuStartsActive = true;
    bool withField = true;
    engine::TextInput* input = nullptr;
    EnterUserName* names = nullptr;
};

// `user` is the stored flag, where 0 leaves the key unset. With 1 the panel closes, and the menu
// opens unless the player comes from a race. Any other value, such as 2, keeps the panel up and
// the menu closed.
struct StartCase {
    int user;
    int fromGameplay;
    bool menuBefore;
    bool menuAfter;
    bool panelAfter;
};

class EnterUserNameStartTest : public EnterUserNameTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(EnterUserNameStartTest, ShowsThePanelOrTheMenuByTheStoredFlag) {
    const StartCase c = GetParam();
    if (c.user) runtime.prefs().setInt(state::keys::User, c.user);
    state::Menu::Fromgameplay = c.fromGameplay;
    menuStartsActive = c.menuBefore;
    start();
    EXPECT_EQ(active("menu"), c.menuAfter);
    EXPECT_EQ(active("Name"), c.panelAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, EnterUserNameStartTest,
    ::testing::Values(StartCase{0, 0, true, false, true},    // first start
                      StartCase{0, 1, true, false, true},    // no name yet, whatever the race said
                      StartCase{1, 0, false, true, false},   // a name exists: the menu opens
                      StartCase{1, 1, false, false, false},  // back from a race: the menu is left alone
                      StartCase{2, 0, false, false, true}));

TEST_F(EnterUserNameTest, CommitsTheTypedNameAsItIsAndOpensTheMenu) {
    // Outer spaces, a non-ASCII letter, an empty name and 300 characters must all be stored
    // unchanged, with no trimming and no length limit.
    for (std::string name : {std::string("  Ünal 7 "), std::string(), std::string(300, 'x')}) {
        SCOPED_TRACE(name);
        // Without the flag the next pass is a first start again and shows the panel.
        runtime.prefs().deleteKey(state::keys::User);
        start();
        ASSERT_FALSE(active("menu"));
        typeName(name);
        EXPECT_EQ(runtime.prefs().getString(state::keys::Name), name);
        EXPECT_TRUE(runtime.prefs().has(state::keys::Name));
        EXPECT_EQ(runtime.prefs().getInt(state::keys::User), 1);
        EXPECT_TRUE(active("menu"));
        EXPECT_FALSE(active("Name"));
        // on the disk by the end of the frame that committed it
        EXPECT_EQ(engine::PreferenceStore(dir / "prefs.sqlite").getString(state::keys::Name), name);
    }
}

TEST_F(EnterUserNameTest, ANameIsKeptForTheNextStart) {
    start();
    typeName("Rosa");
    start();
    EXPECT_TRUE(active("menu"));
    EXPECT_FALSE(active("Name"));
    EXPECT_EQ(runtime.prefs().getString(state::keys::Name), "Rosa");
}

TEST_F(EnterUserNameTest, WithoutATextFieldNothingIsCommitted) {
    withField = false;
    start();
    // Called directly, since there is no field to type into. Leaving the User flag unset matters:
    // with it, the next start would skip the panel and the player would have no name.
    names->invoke("GetInput");
    EXPECT_FALSE(runtime.prefs().has(state::keys::User));
    EXPECT_FALSE(runtime.prefs().has(state::keys::Name));
    EXPECT_TRUE(active("Name"));
    EXPECT_EQ(logs.count(engine::LogLevel::Error, "EnterUserName has no text field; the name is not stored"),
              1);
}

}  // namespace
