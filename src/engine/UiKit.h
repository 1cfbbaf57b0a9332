#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

// Small builders for widgets on the 1280 x 720 canvas (origin top left, y down).
// `anchor` is a point of the parent given as fractions (0,0 top left .. 1,1 bottom right);
// the widget's same point sits there, moved by `pos`.
namespace engine::ui {

namespace colour {
inline const Vec4 panel{0.08f, 0.09f, 0.12f, 0.88f};
inline const Vec4 dialog{0.16f, 0.1f, 0.08f, 0.95f};
inline const Vec4 button{0.93f, 0.55f, 0.12f, 1.0f};
inline const Vec4 buttonBlue{0.2f, 0.45f, 0.85f, 1.0f};
inline const Vec4 buttonGreen{0.2f, 0.7f, 0.3f, 1.0f};
inline const Vec4 buttonGrey{0.35f, 0.37f, 0.4f, 1.0f};
inline const Vec4 text{1.0f, 1.0f, 1.0f, 1.0f};
inline const Vec4 gold{1.0f, 0.84f, 0.2f, 1.0f};
inline const Vec4 warning{0.9f, 0.15f, 0.1f, 0.95f};
}  // namespace colour

inline constexpr Vec2 topLeft{0.0f, 0.0f};
inline constexpr Vec2 top{0.5f, 0.0f};
inline constexpr Vec2 topRight{1.0f, 0.0f};
inline constexpr Vec2 left{0.0f, 0.5f};
inline constexpr Vec2 centre{0.5f, 0.5f};
inline constexpr Vec2 right{1.0f, 0.5f};
inline constexpr Vec2 bottomLeft{0.0f, 1.0f};
inline constexpr Vec2 bottom{0.5f, 1.0f};
inline constexpr Vec2 bottomRight{1.0f, 1.0f};

SceneObject& rect(Scene& s, SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size);
// Covers its whole parent.
SceneObject& fill(Scene& s, SceneObject* parent, const std::string& name);
Image& panel(Scene& s, SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
             Vec4 colour = colour::panel);
TextLabel& label(Scene& s, SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                 const std::string& text, float fontSize = 26.0f, Vec4 colour = colour::text);
// An image with a button and a child label "Text".
Button& button(Scene& s, SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
               const std::string& text, Vec4 colour = colour::button);
// Switches one screen off and another on when clicked.
void navigate(Button& b, SceneObject& from, SceneObject& to);

}  // namespace engine::ui
