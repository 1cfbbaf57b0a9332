/*
 * Per-frame layout and visibility for widgets: one component places its object's children in a
 * row, while the other two switch the label on their own object from the state of a linked one.
 */
#include "scenes/UiKit.h"

#include "engine/SceneObject.h"

namespace scenes::ui {

void RowLayout::describe(engine::Describe<RowLayout>& d) { d.name("RowLayout"); }

void RowLayout::onUpdate() {
    float x = 0.0f;
    for (const auto& child : object().children()) {
        // Hidden or destroyed children take no slot, so the row closes up behind them.
        if (child->destroyed() || !child->activeSelf()) continue;
        if (auto* r = child->get<engine::UiRect>()) {
            r->anchorMin = r->anchorMax = r->pivot = topLeft;
            r->position = {x, 0.0f};
        }
        // The step ignores the child's width, and a child without a UiRect still uses up a slot.
        x += spacing;
    }
}

void ShowWith::describe(engine::Describe<ShowWith>& d) {
    d.name("ShowWith");
    d.link("source", &ShowWith::source);
}

void ShowWith::onAfterUpdate() {
    auto* label = get<engine::TextLabel>();
    if (auto* img = source.get(); label && img) label->setEnabled(img->enabled());
}

void ShowWithout::describe(engine::Describe<ShowWithout>& d) {
    d.name("ShowWithout");
    d.link("other", &ShowWithout::other);
}

void ShowWithout::onAfterUpdate() {
    auto* label = get<engine::TextLabel>();
    if (engine::SceneObject* o = other.get(); label && o) label->setEnabled(!o->activeSelf());
}

}  // namespace scenes::ui
