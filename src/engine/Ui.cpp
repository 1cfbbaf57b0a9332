#include "engine/Ui.h"

#include <algorithm>
#include <type_traits>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"

namespace engine {

void UiRect::describe(Describe<UiRect>& d) { d.name("UiRect"); }
void TextLabel::describe(Describe<TextLabel>& d) {
    d.name("TextLabel");
    d.value("text", &TextLabel::text);
    d.value("enabled", &TextLabel::enabled);
}
void Image::describe(Describe<Image>& d) {
    d.name("Image");
    d.value("fill", &Image::fillAmount);
    d.value("enabled", &Image::enabled);
}
void Button::describe(Describe<Button>& d) {
    d.name("Button");
    d.event("onClick", &Button::onClick);
    d.event("onPress", &Button::onPress);
    d.event("onRelease", &Button::onRelease);
    d.value("interactable", &Button::interactable);
    d.value("enabled", &Button::enabled);
}
void TextInput::describe(Describe<TextInput>& d) {
    d.name("TextInput");
    d.event("onEndEdit", &TextInput::onEndEdit);
    d.value("text", &TextInput::text);
    d.value("enabled", &TextInput::enabled);
}

float canvasWidthFor(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return canvasWidth;
    float w = canvasHeight * static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    return std::clamp(w, canvasWidth, widestCanvasWidth);
}

Rect safeArea(Vec2 canvasSize) {
    float inset = 0.15f * std::max(0.0f, canvasSize.x - canvasWidth);
    return {{inset, 0.0f}, {canvasSize.x - inset, canvasSize.y}};
}

static Rect parentRect(const SceneObject& object) {
    for (SceneObject* p = object.parent(); p; p = p->parent())
        if (auto* r = p->get<UiRect>()) return r->rect();
    return Rect{Vec2(0.0f), object.runtime().canvasSize()};
}

Rect UiRect::rect() const {
    Rect parent = inSafeArea ? safeArea(runtime().canvasSize()) : parentRect(object());
    Vec2 ps = parent.size();
    Vec2 span = (anchorMax - anchorMin) * ps + size;
    Vec2 anchorPoint = parent.min + (anchorMin + (anchorMax - anchorMin) * pivot) * ps;
    Vec2 pivotPoint = anchorPoint + position;
    Rect r;
    r.min = pivotPoint - pivot * span;
    r.max = r.min + span;
    return r;
}

Rect canvasRect(const SceneObject& object) {
    if (auto* r = object.get<UiRect>()) return r->rect();
    return parentRect(object);
}

bool Button::visible() const {
    if (!isActiveAndEnabled()) return false;
    auto* img = object().get<Image>();
    return !img || img->enabled();
}

void Button::press() {
    if (!interactable || !isActiveAndEnabled()) return;
    pressed_ = true;
    onPress.invoke();
}

void Button::release() {
    if (!pressed_) return;
    pressed_ = false;
    onRelease.invoke();
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.invoke();
}

void Button::onDisable() {
    if (pressed_) {
        pressed_ = false;
        onRelease.invoke();
    }
}

void TextInput::backspace() {
    if (text.empty()) return;
    // drop one UTF-8 code point
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
}

void TextInput::endEdit() {
    focused = false;
    onEndEdit.invoke();
}

std::vector<SceneObject*> widgets(Runtime& runtime) {
    std::vector<SceneObject*> out;
    // an object's components are listed together, so a second rect on one follows its first
    for (UiRect* r : runtime.findAll<UiRect>())
        if (out.empty() || out.back() != &r->object()) out.push_back(&r->object());
    return out;
}

// As a player sees it: the topmost shown image or button under the point takes the touch,
// and it goes to the button that image belongs to (itself or a parent), if any. So a panel
// shown over other screens blocks their buttons, and a picture inside a button is part of it.
Button* hitTest(Runtime& runtime, Vec2 p) {
    SceneObject* top = nullptr;
    for (SceneObject* o : widgets(runtime)) {
        auto* b = o->get<Button>();
        auto* img = o->get<Image>();
        if (((b && b->visible()) || (img && img->enabled())) && canvasRect(*o).contains(p)) top = o;
    }
    for (SceneObject* o = top; o; o = o->parent())
        if (auto* b = o->get<Button>()) return b->visible() ? b : nullptr;
    return nullptr;
}

TextInput* hitTestInput(Runtime& runtime, Vec2 p) {
    TextInput* hit = nullptr;
    for (SceneObject* o : widgets(runtime))
        if (auto* w = o->get<TextInput>(); w && w->enabled() && canvasRect(*o).contains(p)) hit = w;
    return hit;  // the last one drawn is on top
}

}  // namespace engine
