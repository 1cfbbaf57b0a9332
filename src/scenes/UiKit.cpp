#include "scenes/UiKit.h"

namespace scenes::ui {

engine::SceneObject& rect(engine::Scene& s, engine::SceneObject* parent, const std::string& name,
                          engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
    auto& o = s.create(name, parent);
    auto& r = o.add<engine::UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.position = pos;
    r.size = size;
    return o;
}

engine::SceneObject& fill(engine::Scene& s, engine::SceneObject* parent, const std::string& name) {
    auto& o = s.create(name, parent);
    auto& r = o.add<engine::UiRect>();
    r.anchorMin = engine::Vec2(0.0f);
    r.anchorMax = engine::Vec2(1.0f);
    r.size = engine::Vec2(0.0f);
    return o;
}

engine::Image& panel(engine::Scene& s, engine::SceneObject* parent, const std::string& name,
                     engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, engine::Vec4 c) {
    auto& img = rect(s, parent, name, anchor, pos, size).add<engine::Image>();
    img.color = c;
    return img;
}

engine::TextLabel& label(engine::Scene& s, engine::SceneObject* parent, const std::string& name,
                         engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, const std::string& text,
                         float fontSize, engine::Vec4 c) {
    auto& l = rect(s, parent, name, anchor, pos, size).add<engine::TextLabel>();
    l.text = text;
    l.fontSize = fontSize;
    l.color = c;
    return l;
}

engine::Button& button(engine::Scene& s, engine::SceneObject* parent, const std::string& name,
                       engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, const std::string& text,
                       engine::Vec4 c) {
    auto& o = rect(s, parent, name, anchor, pos, size);
    o.add<engine::Image>().color = c;
    auto& b = o.add<engine::Button>();
    if (!text.empty()) label(s, &o, "Text", centre, {0, 0}, size, text, size.y > 50 ? 28.0f : 22.0f);
    return b;
}

const engine::ComponentType& RowLayout::componentType() {
    static const auto t = engine::makeType<RowLayout>("RowLayout");
    return t;
}

void RowLayout::onUpdate() {
    float x = 0.0f;
    for (const auto& child : object().children()) {
        if (child->destroyed() || !child->activeSelf()) continue;
        if (auto* r = child->get<engine::UiRect>()) {
            r->anchorMin = r->anchorMax = r->pivot = topLeft;
            r->position = {x, 0.0f};
        }
        x += spacing;
    }
}

const engine::ComponentType& ShowWith::componentType() {
    static const auto t = engine::makeType<ShowWith>("ShowWith");
    return t;
}

void ShowWith::onAfterUpdate() {
    auto* label = get<engine::TextLabel>();
    if (auto* img = source.get(); label && img) label->setEnabled(img->enabled());
}

void navigate(engine::Button& b, engine::SceneObject& from, engine::SceneObject& to) {
    engine::Ref<engine::SceneObject> f(&from), t(&to);
    b.onClick.add([f, t] {
        if (f) f->setActive(false);
        if (t) t->setActive(true);
    });
}

}  // namespace scenes::ui
