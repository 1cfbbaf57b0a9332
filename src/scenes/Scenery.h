#pragma once

#include <functional>

#include "engine/Scene.h"
#include "scenes/GameAssets.h"

namespace scenes {

// The height of the ground the trucks drive on at (x, z), defined everywhere.
using HeightAt = std::function<float(float x, float z)>;

// The look of a level around its track: desert terrain that meets the driven ground near
// the road and rises into hills and mesas beyond it, the textured road, barriers in the
// level's style, the start gantry, grandstands at the crowd zones and props placed from
// the level's scenery seed (same every run). Static pieces are merged into meshes per
// area, so the renderer culls and draws them in few calls.
void buildScenery(engine::Scene& s, const GameAssets& assets, const vehicle::TrackData& t,
                  const HeightAt& ground);

}  // namespace scenes
