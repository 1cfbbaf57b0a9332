/*
 * Builds widgets by creating a scene object, giving it a UiRect and adding the visible or
 * clickable component on top. panel, label and button all go through rect, so they share its
 * placement rule, and they return the component for further setup.
 */
#include "engine/UiKit.h"

#include "engine/SceneObject.h"

namespace engine::ui {

SceneObject& rect(Scene& s, SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto& o = s.create(name, parent);
    auto& r = o.add<UiRect>();
    // Equal anchors span nothing, so size is the widget's full size. Anchor (1, 1) with pos (-20,
    // -20) on a 1280 x 720 parent puts the bottom right corner at (1260, 700).
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.position = pos;
    r.size = size;
    return o;
}

SceneObject& fill(Scene& s, SceneObject* parent, const std::string& name) {
    auto& o = s.create(name, parent);
    auto& r = o.add<UiRect>();
    r.anchorMin = Vec2(0.0f);
    r.anchorMax = Vec2(1.0f);
    // Size is added to the anchored span, so the default 100 x 40 would overhang the parent.
    r.size = Vec2(0.0f);
    return o;
}

Image& panel(Scene& s, SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
             Vec4 c) {
    auto& img = rect(s, parent, name, anchor, pos, size).add<Image>();
    img.color = c;
    return img;
}

TextLabel& label(Scene& s, SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                 const std::string& text, float fontSize, Vec4 c) {
    auto& l = rect(s, parent, name, anchor, pos, size).add<TextLabel>();
    l.text = text;
    l.fontSize = fontSize;
    l.color = c;
    return l;
}

Button& button(Scene& s, SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
               const std::string& text, Vec4 c) {
    auto& o = rect(s, parent, name, anchor, pos, size);
    o.add<Image>().color = c;
    auto& b = o.add<Button>();
    if (!text.empty()) label(s, &o, "Text", centre, {0, 0}, size, text, size.y > 50 ? 28.0f : 22.0f);
    return b;
}

void navigate(Button& b, SceneObject& from, SceneObject& to) {
    // The click may come after either screen is destroyed, so handles are captured and tested, not
    // references.
    Ref<SceneObject> f(&from), t(&to);
    b.onClick.add([f, t] {
        if (f) f->setActive(false);
        if (t) t->setActive(true);
    });
}

}  // namespace engine::ui
