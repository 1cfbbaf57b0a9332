#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

// Small builders for the scenes' widgets on the 1280 x 720 canvas (origin top left, y down).
// `anchor` is a point of the parent given as fractions (0,0 top left .. 1,1 bottom right);
// the widget's same point sits there, moved by `pos`.
namespace scenes::ui {

namespace colour {
inline const engine::Vec4 panel{0.08f, 0.09f, 0.12f, 0.88f};
inline const engine::Vec4 dialog{0.16f, 0.1f, 0.08f, 0.95f};
inline const engine::Vec4 button{0.93f, 0.55f, 0.12f, 1.0f};
inline const engine::Vec4 buttonBlue{0.2f, 0.45f, 0.85f, 1.0f};
inline const engine::Vec4 buttonGreen{0.2f, 0.7f, 0.3f, 1.0f};
inline const engine::Vec4 buttonGrey{0.35f, 0.37f, 0.4f, 1.0f};
inline const engine::Vec4 text{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Vec4 gold{1.0f, 0.84f, 0.2f, 1.0f};
inline const engine::Vec4 warning{0.9f, 0.15f, 0.1f, 0.95f};
}  // namespace colour

inline constexpr engine::Vec2 topLeft{0.0f, 0.0f};
inline constexpr engine::Vec2 top{0.5f, 0.0f};
inline constexpr engine::Vec2 topRight{1.0f, 0.0f};
inline constexpr engine::Vec2 left{0.0f, 0.5f};
inline constexpr engine::Vec2 centre{0.5f, 0.5f};
inline constexpr engine::Vec2 right{1.0f, 0.5f};
inline constexpr engine::Vec2 bottomLeft{0.0f, 1.0f};
inline constexpr engine::Vec2 bottom{0.5f, 1.0f};
inline constexpr engine::Vec2 bottomRight{1.0f, 1.0f};

engine::SceneObject& rect(engine::Scene& s, engine::SceneObject* parent, const std::string& name,
                          engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);
// Covers its whole parent.
engine::SceneObject& fill(engine::Scene& s, engine::SceneObject* parent, const std::string& name);
engine::Image& panel(engine::Scene& s, engine::SceneObject* parent, const std::string& name,
                     engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                     engine::Vec4 colour = colour::panel);
engine::TextLabel& label(engine::Scene& s, engine::SceneObject* parent, const std::string& name,
                         engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, const std::string& text,
                         float fontSize = 26.0f, engine::Vec4 colour = colour::text);
// An image with a button and a child label "Text".
engine::Button& button(engine::Scene& s, engine::SceneObject* parent, const std::string& name,
                       engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, const std::string& text,
                       engine::Vec4 colour = colour::button);
// Lays its children out left to right, `spacing` apart (a grid of one row).
class RowLayout : public engine::ComponentOf<RowLayout> {
public:
    static const engine::ComponentType& componentType();
    float spacing = 160.0f;
    void onUpdate() override;
};

// Shows its label only while `source` (the image of the button it names) is shown, for
// buttons that the game hides by switching their images off.
class ShowWith : public engine::ComponentOf<ShowWith> {
public:
    static const engine::ComponentType& componentType();
    engine::Ref<engine::Image> source;
    void onAfterUpdate() override;
    void eachRef(const engine::RefVisitor& v) override { v(source.handleRef()); }
};

// Switches one screen off and another on when clicked.
void navigate(engine::Button& b, engine::SceneObject& from, engine::SceneObject& to);

}  // namespace scenes::ui
