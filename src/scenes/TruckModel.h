#pragma once

#include <string>

#include "engine/Runtime.h"
#include "scenes/ModelFile.h"
#include "vehicle/TruckCatalog.h"

namespace scenes {

// Whose colours a truck wears. The player's trucks have materials of their own, painted in
// the garage and kept in the store; every other truck wears its colours from trucks.json,
// so painting your truck never repaints an opponent.
enum class TruckPaint { Player, Own };

std::string bodyMaterialName(int truck, TruckPaint paint);
std::string wheelMaterialName(int truck, TruckPaint paint);

// The look of truck `truck` from its model file: body and four wheels "Wheel0".."Wheel3"
// as children of `parent`, tyres on the ground when `parent` stands where the physics
// body rests. The body and rim materials take the paint; the player's take the stored
// paint at once.
void buildTruckModel(engine::Scene& s, engine::SceneObject& parent, int truck, const ModelAsset& model,
                     const vehicle::TruckData& data, TruckPaint paint);

// Paint palettes: body colours 1..5 (red, green, blue, black, orange), wheels 1..5 (white,
// green, blue, black, orange).
engine::Vec4 bodyPaint(int colour);
engine::Vec4 wheelPaint(int colour);
engine::Material& bodyPaletteMaterial(engine::Runtime& rt, int colour);
engine::Material& wheelPaletteMaterial(engine::Runtime& rt, int colour);

}  // namespace scenes
