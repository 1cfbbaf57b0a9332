/*
 * Checks where widgets lie on the canvas, which button a point hits, and how pointer, text and key
 * input reach them. Tests add widgets to an empty scene, queue input and run a frame to have it
 * handled; the button handlers write to the journal, whose content and order are then compared.
 * The canvas is 1280 x 720 until a test sets another screen size, and the points used for input
 * follow from the anchor arithmetic on it.
 */
#include <string>
#include <vector>

#include "EngineTestKit.h"
#include "engine/Runtime.h"

using enginetest::EngineTest;
using enginetest::Journal;

namespace {

class Ui : public EngineTest {
protected:
    void SetUp() override {
        load(addScene("Menu", [](engine::Scene&) {}));
    }

    // The anchors are fractions of the parent's rect, or of the canvas without a parent, and span
    // an area. size is added to that span, so with equal anchors it is the whole size and with
    // stretched ones a negative size makes a margin. The pivot picks the point of the widget that
    // is laid on the same fraction of the area, moved by position.
    engine::UiRect& widget(const std::string& name, engine::SceneObject* parent, engine::Vec2 anchorMin,
                           engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 size,
                           engine::Vec2 position) {
        engine::SceneObject& o = runtime.activeScene().create(name, parent);
        auto& r = o.add<engine::UiRect>();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.pivot = pivot;
        r.size = size;
        r.position = position;
        return r;
    }
    // Both anchors sit at the parent's top-left corner and the pivot in the middle, so center
    // counts from that corner. A button of the default size at (640, 360) covers x 540 to 740 and
    // y 320 to 400.
    engine::Button& button(const std::string& name, engine::SceneObject* parent, engine::Vec2 center,
                           engine::Vec2 size = engine::Vec2(200, 80)) {
        auto& r = widget(name, parent, engine::Vec2(0), engine::Vec2(0), engine::Vec2(0.5f), size, center);
        auto& b = r.object().add<engine::Button>();
        b.onPress.add([this, name] { journal.push_back(name + ".press"); });
        b.onRelease.add([this, name] { journal.push_back(name + ".release"); });
        b.onClick.add([this, name] { journal.push_back(name + ".click"); });
        return b;
    }
    // Press and release fall into separate frames, so whatever the press sets off, such as a panel
    // closing, has happened before the release is handled.
    void tap(engine::Vec2 down, engine::Vec2 up) {
        runtime.input().pointerDown(down);
        runtime.frame(testing_support::kFrame);
        runtime.input().pointerUp(up);
        runtime.frame(testing_support::kFrame);
    }
    void tap(engine::Vec2 p) { tap(p, p); }
};

void expectRect(const engine::Rect& r, engine::Vec2 min, engine::Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST_F(Ui, RectsFollowAnchorsPivotsAndTheirParents) {
    using engine::Vec2;
    // bottom-right panel 400 x 200, 20 px in from the corner (y grows downward)
    auto& panel = widget("Panel", nullptr, Vec2(1), Vec2(1), Vec2(1), Vec2(400, 200), Vec2(-20, -20));
    expectRect(panel.rect(), Vec2(860, 500), Vec2(1260, 700));
    // top half of the panel, stretched across it, 10 px margin each side
    auto& strip =
        widget("Strip", &panel.object(), Vec2(0, 0), Vec2(1, 0.5f), Vec2(0.5f), Vec2(-20, -10), Vec2(0));
    // The anchors span x 860 to 1260 and y 500 to 600, which is 400 x 100. The size of (-20, -10)
    // leaves 380 x 90 around the centre (1060, 550).
    expectRect(strip.rect(), Vec2(870, 505), Vec2(1250, 595));
    // a 50 px square whose pivot is its top-left corner, at the strip's centre
    auto& dot = widget("Dot", &strip.object(), Vec2(0.5f), Vec2(0.5f), Vec2(0, 0), Vec2(50, 50), Vec2(0));
    expectRect(dot.rect(), Vec2(1060, 550), Vec2(1110, 600));
    // a plain object between a widget and its parent does not break the chain
    engine::SceneObject& group = runtime.activeScene().create("Group", &dot.object());
    // Anchors from 0 to 1 with size 0 copy the parent's rect, here the dot's, since Group has none
    // of its own. The position then moves it 5 px to the right.
    auto& inner = widget("Inner", &group, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(5, 0));
    expectRect(inner.rect(), Vec2(1065, 550), Vec2(1115, 600));
    expectRect(engine::canvasRect(group), Vec2(1060, 550), Vec2(1110, 600));
}

TEST(UiCanvas, IsAsWideAsTheScreensShapeFrom16By9To21By9) {
    struct Case {
        int w, h;
        float width;
    };
    // The width is 720 * w / h, held between 1280 and 1680. So 2400 x 1080 gives 1600, 1280 x 1024
    // gives 900 and is raised to 1280, and 3440 x 1440 gives 1720 and is cut to 1680. A screen of
    // 0 x 0 has no shape and must still give 1280.
    const Case cases[] = {
        {1280, 720, 1280},  {1920, 1080, 1280}, {2520, 1080, 1680},
        {1680, 720, 1680},  {2400, 1080, 1600}, {1280, 1024, 1280},  // narrower: bars above and below
        {3440, 1440, 1680},                                          // wider: bars at the sides
        {390, 844, 1280},   {0, 0, 1280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(engine::canvasWidthFor(c.w, c.h), c.width, 0.01f);
    }
}

TEST_F(Ui, AWiderScreenMovesEdgeWidgetsOutAndKeepsCentredOnesCentred) {
    using engine::Vec2;
    auto& corner =
        widget("Corner", nullptr, Vec2(1, 0), Vec2(1, 0), Vec2(1, 0), Vec2(100, 50), Vec2(-20, 20));
    auto& middle = widget("Middle", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(200, 100), Vec2(0));
    auto& fill = widget("Fill", nullptr, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    auto& safe = widget("Safe", nullptr, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    safe.inSafeArea = true;
    auto& inSafe =
        widget("InSafe", &safe.object(), Vec2(0, 1), Vec2(0, 1), Vec2(0, 1), Vec2(80, 80), Vec2(24, -24));

    // at 16:9 every rect is where it always was, the safe area the whole canvas
    expectRect(corner.rect(), Vec2(1160, 20), Vec2(1260, 70));
    expectRect(middle.rect(), Vec2(540, 310), Vec2(740, 410));
    expectRect(safe.rect(), Vec2(0, 0), Vec2(1280, 720));
    expectRect(inSafe.rect(), Vec2(24, 616), Vec2(104, 696));

    runtime.setScreenSize(2520, 1080);
    ASSERT_EQ(runtime.canvasSize(), Vec2(1680, 720));
    // The canvas has grown by 400 px. The corner widget is anchored to the right edge and moves by
    // all of it, the centred one by half.
    expectRect(corner.rect(), Vec2(1560, 20), Vec2(1660, 70));
    expectRect(middle.rect(), Vec2(740, 310), Vec2(940, 410));
    expectRect(fill.rect(), Vec2(0, 0), Vec2(1680, 720));
    engine::Rect area = safe.rect();
    EXPECT_GT(area.min.x, 0.0f) << "the sides of a wide screen stay clear";
    EXPECT_NEAR(area.min.x, 1680.0f - area.max.x, 1e-3f);
    // Each side gained 200 px, so a margin under 100 leaves more than half of that to the safe
    // area.
    EXPECT_LT(area.min.x, 100.0f) << "most of the extra width is used";
    expectRect(inSafe.rect(), Vec2(area.min.x + 24, 616), Vec2(area.min.x + 104, 696));
    // the hit test works on the same canvas
    auto& b = corner.object().add<engine::Button>();
    // x = 1600 lies beyond the 1280 px of the 16:9 canvas, so the hit depends on the new width.
    EXPECT_EQ(engine::hitTest(runtime, Vec2(1600, 40)), &b);
}

TEST_F(Ui, HitTestingFindsTheTopmostActiveButton) {
    using engine::Vec2;
    // Back covers x 440 to 840 and y 160 to 560, Front x 650 to 750 and y 310 to 410. Nested
    // counts from Back's corner and covers x 470 to 510 and y 190 to 230. The points (650, 311)
    // and (841, 360) probe Front's edge and the first pixel past Back's.
    auto& back = button("Back", nullptr, Vec2(640, 360), Vec2(400, 400));
    auto& front = button("Front", nullptr, Vec2(700, 360), Vec2(100, 100));
    auto& nested = button("Nested", &back.object(), Vec2(50, 50), Vec2(40, 40));  // top-left of Back
    struct Case {
        Vec2 at;
        engine::Button* hit;
    };
    const Case cases[] = {
        {Vec2(500, 300), &back},   {Vec2(700, 360), &front},  {Vec2(650, 311), &front},
        {Vec2(490, 210), &nested}, {Vec2(100, 100), nullptr}, {Vec2(841, 360), nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::hitTest(runtime, c.at), c.hit) << c.at.x << "," << c.at.y;
    front.object().setActive(false);
    EXPECT_EQ(engine::hitTest(runtime, Vec2(700, 360)), &back);
    // Disabling the component takes out Back alone and its child can still be hit, whereas
    // deactivating the object further down takes out both.
    back.setEnabled(false);
    EXPECT_EQ(engine::hitTest(runtime, Vec2(500, 300)), nullptr);
    EXPECT_EQ(engine::hitTest(runtime, Vec2(490, 210)), &nested);
    back.object().setActive(false);
    EXPECT_EQ(engine::hitTest(runtime, Vec2(490, 210)), nullptr) << "children of a hidden panel are hidden";
}

TEST_F(Ui, AShownPanelBlocksTheButtonsUnderItAndAPictureBelongsToItsButton) {
    using engine::Vec2;
    auto& under = button("Under", nullptr, Vec2(640, 360));
    auto& withIcon = button("WithIcon", nullptr, Vec2(200, 200));
    auto& icon =
        widget("Icon", &withIcon.object(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(30, 30), Vec2(0));
    icon.object().add<engine::Image>();
    auto& dialog = widget("Dialog", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(500, 300), Vec2(0));
    auto& panel = dialog.object().add<engine::Image>();
    auto& text =
        widget("Text", &dialog.object(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(500, 300), Vec2(0));
    text.object().add<engine::TextLabel>().text = "Not enough coins";

    EXPECT_EQ(engine::hitTest(runtime, Vec2(640, 360)), nullptr) << "the dialog is on top";
    // A hit on a picture goes to the button it is a child of. The dialog's picture has no such
    // button, so it blocks the point instead.
    EXPECT_EQ(engine::hitTest(runtime, Vec2(200, 200)), &withIcon) << "the icon is part of its button";
    tap(Vec2(640, 360));
    EXPECT_TRUE(journal.empty());
    panel.setEnabled(false);  // a label alone catches nothing
    EXPECT_EQ(engine::hitTest(runtime, Vec2(640, 360)), &under);
    panel.setEnabled(true);
    dialog.object().setActive(false);
    EXPECT_EQ(engine::hitTest(runtime, Vec2(640, 360)), &under);
}

TEST_F(Ui, EachFingerHoldsItsOwnButton) {
    using engine::Vec2;
    auto& gas = button("Gas", nullptr, Vec2(1100, 600));
    auto& left = button("Left", nullptr, Vec2(100, 600));
    // The second argument tells the fingers apart. Both presses arrive in one frame, so each
    // finger needs its own record of the button it holds; a single shared one would lose the gas
    // here.
    runtime.input().pointerDown(Vec2(1100, 600), 1);
    runtime.input().pointerDown(Vec2(100, 600), 2);
    runtime.frame(testing_support::kFrame);
    EXPECT_TRUE(gas.pressed());
    EXPECT_TRUE(left.pressed());
    runtime.input().pointerUp(Vec2(100, 600), 2);
    runtime.frame(testing_support::kFrame);
    EXPECT_TRUE(gas.pressed()) << "lifting the steering thumb keeps the gas held";
    EXPECT_FALSE(left.pressed());
    EXPECT_EQ((Journal{"Gas.press", "Left.press", "Left.release", "Left.click"}), journal);
    runtime.input().pointerUp(Vec2(1100, 600), 1);
    runtime.frame(testing_support::kFrame);
    EXPECT_FALSE(gas.pressed());
}

TEST_F(Ui, PointerDownAndUpPressReleaseAndClick) {
    using engine::Vec2;
    auto& play = button("Play", nullptr, Vec2(640, 360));
    tap(Vec2(640, 360));
    EXPECT_EQ((Journal{"Play.press", "Play.release", "Play.click"}), journal);
    journal.clear();
    // a press that slides off the button is released without a click
    tap(Vec2(640, 360), Vec2(10, 10));
    EXPECT_EQ((Journal{"Play.press", "Play.release"}), journal);
    journal.clear();
    // pressing beside it does nothing, releasing on it neither
    tap(Vec2(10, 10), Vec2(640, 360));
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(play.pressed());
}

TEST_F(Ui, ANonInteractableButtonIgnoresThePointerAndHidesWhatIsUnderIt) {
    using engine::Vec2;
    button("Under", nullptr, Vec2(640, 360));
    // Made second at the same spot, Locked lies on top of Under and takes the hit even while it
    // cannot be pressed.
    auto& locked = button("Locked", nullptr, Vec2(640, 360));
    locked.interactable = false;
    tap(Vec2(640, 360));
    EXPECT_TRUE(journal.empty());
    // it may become interactable while held: that press never happened, so no click
    runtime.input().pointerDown(Vec2(640, 360));
    runtime.frame(testing_support::kFrame);
    locked.interactable = true;
    runtime.input().pointerUp(Vec2(640, 360));
    runtime.frame(testing_support::kFrame);
    EXPECT_TRUE(journal.empty());
    tap(Vec2(640, 360));
    EXPECT_EQ((Journal{"Locked.press", "Locked.release", "Locked.click"}), journal);
}

TEST_F(Ui, HidingAPressedButtonReleasesIt) {
    using engine::Vec2;
    auto& b = button("Gas", nullptr, Vec2(100, 600));
    runtime.input().pointerDown(Vec2(100, 600));
    runtime.frame(testing_support::kFrame);
    EXPECT_TRUE(b.pressed());
    b.object().setActive(false);
    // No frame has run since the button was hidden: it is released at once, so it cannot stay held
    // while out of sight. The pointer going up later adds neither a second release nor a click.
    EXPECT_FALSE(b.pressed());
    runtime.input().pointerUp(Vec2(100, 600));
    runtime.frame(testing_support::kFrame);
    EXPECT_EQ((Journal{"Gas.press", "Gas.release"}), journal);
}

TEST_F(Ui, TextInputTakesTypingBackspaceAndReturn) {
    using engine::Vec2;
    auto& r = widget("NameField", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(300, 50), Vec2(0));
    auto& field = r.object().add<engine::TextInput>();
    int ends = 0;
    field.onEndEdit.add([&] { ++ends; });

    // This text is dropped, not stored: it does not turn up once the field gets the focus.
    runtime.input().typeText("ignored");
    runtime.frame(testing_support::kFrame);
    EXPECT_EQ(field.text, "") << "typing needs focus";

    runtime.input().pointerDown(Vec2(640, 360));
    runtime.input().pointerUp(Vec2(640, 360));
    runtime.frame(testing_support::kFrame);
    EXPECT_TRUE(field.focused);
    EXPECT_EQ(runtime.focusedInput(), &field);
    // Text and keys queued within one frame must be applied in the order they came. The first
    // Backspace then takes the "!" and the second the ë; handled before the text, they would find
    // an empty field and leave it untouched.
    runtime.input().typeText("Zoë");
    runtime.input().typeText("!");
    runtime.input().keyDown("Backspace");
    runtime.input().keyUp("Backspace");
    runtime.input().keyDown("Backspace");  // removes the two bytes of ë together
    runtime.frame(testing_support::kFrame);
    EXPECT_EQ(field.text, "Zo");
    runtime.input().typeText("e");
    runtime.input().keyDown("Return");
    runtime.frame(testing_support::kFrame);
    EXPECT_EQ(field.text, "Zoe");
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(field.focused);
    EXPECT_EQ(runtime.focusedInput(), nullptr);
    runtime.input().typeText("x");
    runtime.frame(testing_support::kFrame);
    EXPECT_EQ(field.text, "Zoe");

    // a click elsewhere also ends the edit
    runtime.input().pointerDown(Vec2(640, 360));
    runtime.frame(testing_support::kFrame);
    runtime.input().pointerDown(Vec2(5, 5));
    runtime.frame(testing_support::kFrame);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(field.focused);
    field.text.clear();
    runtime.input().keyDown("Backspace");
    runtime.frame(testing_support::kFrame);
    EXPECT_EQ(field.text, "");
}

// The name panel's case: pressing Start ends the edit, which hides the panel and shows a
// menu whose button lies under the pointer. That button saw no press, so the release
// must not click it.
TEST_F(Ui, AScreenShownByAPressIsNotClickedByItsRelease) {
    using engine::Vec2;
    auto& panel = widget("NamePanel", nullptr, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    auto& fieldRect = widget("NameField", &panel.object(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(300, 50),
                             Vec2(0, -100));
    auto& field = fieldRect.object().add<engine::TextInput>();
    // The panel fills the canvas, so a position counted from its corner is a canvas position, and
    // Start and Garage lie at exactly the same spot.
    button("Start", &panel.object(), Vec2(640, 460));
    auto& garage = button("Garage", nullptr, Vec2(640, 460));
    garage.object().setActive(false);
    // This runs while the press on Start is handled, so when the pointer goes up in the next frame
    // it is over Garage, which was hidden at the time of the press.
    field.onEndEdit.add([&] {
        panel.object().setActive(false);
        garage.object().setActive(true);
    });
    tap(Vec2(640, 260));
    ASSERT_TRUE(field.focused);
    tap(Vec2(640, 460));
    EXPECT_FALSE(panel.object().activeSelf());
    EXPECT_TRUE(garage.object().activeSelf());
    // rfind with position 0 can match only at the start of the line, so this asks that no entry
    // begins with Garage; entries from Start are allowed.
    for (const std::string& line : journal) EXPECT_EQ(line.rfind("Garage", 0), std::string::npos) << line;
    // the next tap is the player's own, and clicks it
    journal.clear();
    tap(Vec2(640, 460));
    EXPECT_EQ((Journal{"Garage.press", "Garage.release", "Garage.click"}), journal);
}

TEST_F(Ui, KeysAreHeldUntilReleasedAndWentDownForOneFrame) {
    runtime.input().keyDown("Space");
    runtime.frame(testing_support::kFrame);
    EXPECT_TRUE(runtime.input().held("Space"));
    // wentDown tells of the frame just run and is false again after the next one, though the key
    // is still held. Code that acts once per press relies on this, while held suits continuous
    // actions.
    EXPECT_TRUE(runtime.input().wentDown("Space"));
    runtime.frame(testing_support::kFrame);
    EXPECT_TRUE(runtime.input().held("Space"));
    EXPECT_FALSE(runtime.input().wentDown("Space"));
    runtime.input().keyUp("Space");
    runtime.frame(testing_support::kFrame);
    EXPECT_FALSE(runtime.input().held("Space"));
    EXPECT_TRUE(runtime.input().wentUp("Space"));
}

}  // namespace
