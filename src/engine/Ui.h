#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class SceneObject;

// Reference canvas: 1280 x 720, origin top left, y down. The window scales it.
constexpr float canvasWidth = 1280.0f;
constexpr float canvasHeight = 720.0f;

struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return 0.5f * (min + max); }
};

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

    Rect rect() const;
};

Rect canvasRect(const SceneObject& object);

enum class TextAlign { Left, Center, Right };

class TextLabel : public ComponentOf<TextLabel> {
public:
    static void describe(Describe<TextLabel>& d);
    std::string text;
    float fontSize = 24.0f;
    Vec4 color{1.0f};
    TextAlign align = TextAlign::Center;
};

class Image : public ComponentOf<Image> {
public:
    static void describe(Describe<Image>& d);
    Vec4 color{1.0f};
    std::string sprite;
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
