#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/UiKit.h"

// The scenes use the widget builders and palette of engine/UiKit through this namespace,
// beside a few layout components of their own.
namespace scenes::ui {

using namespace engine::ui;

// Lays its children out left to right, `spacing` apart (a grid of one row).
class RowLayout : public engine::ComponentOf<RowLayout> {
public:
    static void describe(engine::Describe<RowLayout>& d);
    float spacing = 160.0f;
    void onUpdate() override;
};

// Shows its label only while `source` (the image of the button it names) is shown, for
// buttons that the game hides by switching their images off.
class ShowWith : public engine::ComponentOf<ShowWith> {
public:
    static void describe(engine::Describe<ShowWith>& d);
    engine::Ref<engine::Image> source;
    void onAfterUpdate() override;
};

// Shows its label only while `other` is hidden: a line that stands where a control was.
class ShowWithout : public engine::ComponentOf<ShowWithout> {
public:
    static void describe(engine::Describe<ShowWithout>& d);
    engine::Ref<engine::SceneObject> other;
    void onAfterUpdate() override;
};

}  // namespace scenes::ui
