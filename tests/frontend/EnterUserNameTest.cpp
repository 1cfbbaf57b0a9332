#include <string>

#include "engine/Render.h"
#include "engine/Ui.h"
#include "frontend/EnterUserName.h"
#include "frontend/FullScreenOption.h"
#include "frontend/OptimizeGame.h"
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
    ~EnterUserNameTest() override { state::resetStatics(); }

    void start() {
        load(0);
        frames(1);
    }
    bool active(const std::string& name) { return runtime.findByName(name)->activeSelf(); }
    // Types into the field through real pointer and key events; Return ends the edit.
    void typeName(const std::string& name) {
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
    for (std::string name : {std::string("  Ünal 7 "), std::string(), std::string(300, 'x')}) {
        SCOPED_TRACE(name);
        runtime.prefs().deleteKey(state::keys::User);
        start();
        ASSERT_FALSE(active("menu"));
        typeName(name);
        EXPECT_EQ(runtime.prefs().getString(state::keys::Name), name);
        EXPECT_TRUE(runtime.prefs().has(state::keys::Name));
        EXPECT_EQ(runtime.prefs().getInt(state::keys::User), 1);
        EXPECT_TRUE(active("menu"));
        EXPECT_FALSE(active("Name"));
        EXPECT_TRUE(runtime.prefs().hasUnsavedChanges());  // saved with the next save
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
    names->invoke("GetInput");
    EXPECT_FALSE(runtime.prefs().has(state::keys::User));
    EXPECT_FALSE(runtime.prefs().has(state::keys::Name));
    EXPECT_TRUE(active("Name"));
    EXPECT_EQ(logs.count(engine::LogLevel::Error, "EnterUserName has no text field; the name is not stored"),
              1);
}

class OptimizeGameTest : public testing_support::RuntimeTest {};

TEST_F(OptimizeGameTest, LowersQualityAndLimitsActiveParticlesAndCameras) {
    engine::ParticleSystem* shown = nullptr;
    engine::ParticleSystem* hidden = nullptr;
    engine::Camera* camera = nullptr;
    engine::Camera* spare = nullptr;
    load(addScene("Level1", [&](engine::Scene& s) {
        s.create("Optimize").add<frontend::OptimizeGame>();
        shown = &s.create("Dust").add<engine::ParticleSystem>();
        auto& off = s.create("Sparks");
        hidden = &off.add<engine::ParticleSystem>();
        off.setActive(false);
        camera = &s.create("Camera").add<engine::Camera>();
        auto& other = s.create("Spare");
        spare = &other.add<engine::Camera>();
        other.setActive(false);
    }));
    frames(1);
    EXPECT_EQ(logs.count(engine::LogLevel::Info, "For 1 GB Ram"), 1);
    EXPECT_EQ(runtime.renderSettings().qualityLevel, 1);
    EXPECT_FALSE(runtime.renderSettings().shadows);
    EXPECT_EQ(shown->maxParticles, 50);
    EXPECT_EQ(hidden->maxParticles, 1000);
    EXPECT_FLOAT_EQ(camera->farClip, 100.0f);
    EXPECT_FLOAT_EQ(spare->farClip, 1000.0f);
}

TEST_F(OptimizeGameTest, ASceneWithoutParticlesOrCamerasOnlyGetsTheQualitySettings) {
    load(addScene("Menu", [](engine::Scene& s) { s.create("Optimize").add<frontend::OptimizeGame>(); }));
    auto before = runtime.renderSettings();
    frames(1);
    auto after = runtime.renderSettings();
    EXPECT_EQ(after.qualityLevel, 1);
    EXPECT_FALSE(after.shadows);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(after.fullScreen, before.fullScreen);
}

class FullScreenOptionTest : public testing_support::RuntimeTest {
protected:
    FullScreenOptionTest() {
        load(addScene("Menu",
                      [](engine::Scene& s) { s.create("FullScreen").add<frontend::FullScreenOption>(); }));
        runtime.renderSettings().displayWidth = 2560;
        runtime.renderSettings().displayHeight = 1440;
        frames(1);
    }
    void pressF5() {
        runtime.input().keyDown("F5");
        frames(1);
        frames(5);  // held: no further switch
        runtime.input().keyUp("F5");
        frames(1);
    }
};

TEST_F(FullScreenOptionTest, F5TwiceReturnsToTheStartingWindow) {
    pressF5();
    auto& r = runtime.renderSettings();
    EXPECT_TRUE(r.fullScreen);
    EXPECT_EQ(r.width, 2560);
    EXPECT_EQ(r.height, 1440);
    pressF5();
    EXPECT_FALSE(r.fullScreen);
    EXPECT_EQ(r.width, 1280);
    EXPECT_EQ(r.height, 720);
}

TEST_F(FullScreenOptionTest, FirstPressFromFullScreenGivesA1280By720Window) {
    runtime.renderSettings().setResolution(1920, 1080, true);
    pressF5();
    auto& r = runtime.renderSettings();
    EXPECT_FALSE(r.fullScreen);
    EXPECT_EQ(r.width, 1280);
    EXPECT_EQ(r.height, 720);
    pressF5();
    EXPECT_TRUE(r.fullScreen);
}

}  // namespace
