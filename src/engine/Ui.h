#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class SceneObject;

// The canvas widgets are placed on: origin top left, y down, 720 units tall and as wide as
// the screen's shape, from 1280 at 16:9 (the shape every screen is laid out for) to 1680 at
// 21:9. A narrower screen keeps 1280 and shows bars above and below, a wider one keeps 1680
// and shows bars at the sides. The window scales it.
constexpr float canvasWidth = 1280.0f;
constexpr float widestCanvasWidth = 1680.0f;
constexpr float canvasHeight = 720.0f;

// The canvas width for a screen of that many pixels (1280 for an empty one).
float canvasWidthFor(int screenWidth, int screenHeight);

struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return 0.5f * (min + max); }
};

// The part of a canvas that controls and readouts keep to: all of it at 16:9; on a wider
// screen, which is most often a phone with a camera cut into one side and rounded corners,
// a share of the extra width stays clear at each side.
Rect safeArea(Vec2 canvasSize);

// Placement of a widget inside its parent's rect (or the canvas): anchors and pivot are
// fractions of the parent, size is added to the anchored span, position moves the pivot.
class UiRect : public ComponentOf<UiRect> {
public:
    static void describe(Describe<UiRect>& d);
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 size{100.0f, 40.0f};
    Vec2 position{0.0f};
    // Placed in the canvas's safe area instead of its parent's rect.
    bool inSafeArea = false;

    Rect rect() const;
};

Rect canvasRect(const SceneObject& object);
// The active objects with a rect, in the order they are drawn: the later on top.
std::vector<SceneObject*> widgets(Runtime& runtime);

enum class TextAlign { Left, Center, Right };

class TextLabel : public ComponentOf<TextLabel> {
public:
    static void describe(Describe<TextLabel>& d);
    std::string text;
    float fontSize = 24.0f;
    Vec4 color{1.0f};
    TextAlign align = TextAlign::Center;
};

// Pictures an image can show in its rect instead of a flat fill, drawn by the painter.
namespace sprites {
inline constexpr const char* coin = "coin";  // a round coin with a rim, in the image's colour
}

class Image : public ComponentOf<Image> {
public:
    static void describe(Describe<Image>& d);
    Vec4 color{1.0f};
    std::string sprite;  // one of `sprites`, or empty for a flat fill
    // Share of the image drawn, left to right; values outside 0..1 draw clamped.
    float fillAmount = 1.0f;
};

class Button : public ComponentOf<Button> {
public:
    static void describe(Describe<Button>& d);
    bool interactable = true;
    // Reached by the keyboard's and the pad's focus; the race's held controls are not.
    bool focusable = true;
    // Escape (the pad's B) clicks it while it can take the focus: a screen's way back.
    bool cancel = false;
    Event onClick;
    Event onPress;
    Event onRelease;
    bool pressed() const { return pressed_; }
    // Shown: its object is active and the image it sits on (if any) is enabled. A button
    // whose image is switched off cannot be hit, as a player cannot see it.
    bool visible() const;

    // Pointer handling; all three do nothing while the button is not interactable,
    // except that a release always ends a press.
    void press();
    void release();
    void click();

    void onDisable() override;

private:
    bool pressed_ = false;
};

class TextInput : public ComponentOf<TextInput> {
public:
    static void describe(Describe<TextInput>& d);
    std::string text;
    std::string placeholder;
    bool focused = false;
    Event onEndEdit;

    void append(const std::string& more) { text += more; }
    void backspace();
    void endEdit();
};

// The topmost active button under a canvas point, null when none.
Button* hitTest(Runtime& runtime, Vec2 canvasPoint);
TextInput* hitTestInput(Runtime& runtime, Vec2 canvasPoint);

}  // namespace engine
