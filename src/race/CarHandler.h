#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "race/Timer.h"

namespace race {

class RoadPositionSystem;
class PositionLabelController;

// A truck's progress along the track: the last wall passed, the laps counted by the finish
// line and its lap clock. Sits on the truck's root object with its collider and tag.
class CarHandler : public engine::ComponentOf<CarHandler> {
public:
    static void describe(engine::Describe<CarHandler>& d);

    bool drawDebugDir = true;
    engine::Ref<RoadPositionSystem> roadPositionSystem;
    int lastPointIndex = 0;
    race::Timer timer;
    engine::Ref<PositionLabelController> labelController;
    int currentLap = -1;
    engine::Vec3 prevPoint{0.0f};
    engine::Vec3 nextPoint{0.0f};
    // Walls passed on the far side since the line last counted this truck; the line counts
    // a lap only once every wall of the track has been passed again.
    int wallsSinceLap = 0;
    // The finish board's row this truck was written into (0 is first place); -1 until then.
    int finishRow = -1;

    race::Timer& Timer() { return timer; }
    PositionLabelController* PosLabelController() const;

    int getNextPointIndex(int lastIndex) const;
    int getNextPointIndexSystem() const { return getNextPointIndex(lastPointIndex); }
    engine::Vec3 getRoadDirection() const { return nextPoint - prevPoint; }
    void incPtIndex() { ++lastPointIndex; }
    void decPtIndex() { --lastPointIndex; }
    int getLastPtIndex() const { return lastPointIndex; }
    void setLastPtIndex(int index) { lastPointIndex = index; }

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
};

}  // namespace race
