#pragma once

#include "engine/Scene.h"
#include "scenes/GameAssets.h"

namespace scenes {

// A race scene from its track: ground, road and barriers, the ranking walls and the finish
// line, the tagged volumes ("Wrongway", "CheckPoint", "Clap", "Chase"), nitro pickups, the
// start grid with four computer trucks and the player's start spot, the truck templates,
// the cameras, the mini-map and the race screen. Build index 11 is the tutorial: the
// player's truck alone, controls revealed step by step.
void buildRaceScene(engine::Scene& s, const GameAssets& assets, int buildIndex);

}  // namespace scenes
