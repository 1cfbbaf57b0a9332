#pragma once

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Ui.h"
#include "scenes/GameData.h"

namespace frontend {
class VehiclesSelection;
}

namespace scenes {

// The garage screen `screen` inside the menu: stat panels, buying and upgrading, the paint
// views with their colour panels and price tags, and the dialogs (on `canvas`); its done
// and back buttons return to `back`.
void buildGarageScreen(engine::Scene& s, engine::SceneObject& canvas, engine::SceneObject& screen,
                       engine::SceneObject& back, frontend::VehiclesSelection& garage,
                       const std::vector<TruckCard>& trucks);

// The game's coin, `side` units across.
engine::Image& coinIcon(engine::Scene& s, engine::SceneObject& parent, const std::string& name,
                        engine::Vec2 anchor, engine::Vec2 pos, float side);

// The coin balance in the top right corner of a screen.
engine::TextLabel& coinLabel(engine::Scene& s, engine::SceneObject& parent);

}  // namespace scenes
