#pragma once

#include <string>

#include "engine/Runtime.h"

namespace scenes {

// Material names shared by the garage, the menu and the race, so paint chosen in the
// garage shows on the race truck that uses the same material.
std::string bodyMaterialName(int truck);
std::string wheelMaterialName(int truck);

// The look of truck `truck`: body, cab, load bed and four wheels as children of `parent`
// (1.1 x 0.5 x 2.6 m half extents; wheels of the driving shape's radius at the corners).
void buildTruckModel(engine::Scene& s, engine::SceneObject& parent, int truck);

// Paint palettes: body colours 1..5 (red, green, blue, black, orange), wheels 1..5 (white,
// green, blue, black, orange).
engine::Vec4 bodyPaint(int colour);
engine::Vec4 wheelPaint(int colour);
engine::Material& bodyPaletteMaterial(engine::Runtime& rt, int colour);
engine::Material& wheelPaletteMaterial(engine::Runtime& rt, int colour);

}  // namespace scenes
