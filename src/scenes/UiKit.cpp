#include "scenes/UiKit.h"

#include "engine/SceneObject.h"

namespace scenes::ui {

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

}  // namespace scenes::ui
