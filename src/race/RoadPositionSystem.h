#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class SceneObject;
class TextLabel;
}  // namespace engine

namespace race {

class CarHandler;

// Turns the track's checkpoints into numbered trigger walls with the finish line on one of
// them, and ranks every truck each frame by lap, last wall passed and distance along the
// current road segment.
class RoadPositionSystem : public engine::ComponentOf<RoadPositionSystem> {
public:
    static void describe(engine::Describe<RoadPositionSystem>& d);

    float ValueOfRoadWallAtY = 0.0f;
    engine::Ref<engine::SceneObject> directionForTheStartCheckPoint;
    engine::Links<engine::SceneObject> checkPoints;
    engine::Ref<engine::SceneObject> directionForTheFinishCheckPoint;
    engine::Links<CarHandler> cars;
    engine::Ref<engine::SceneObject> colliderTemplate;
    bool isLap = false;
    int numbersOfLaps = 1;
    std::vector<std::string> positionLabels;  // sprite ids, one per place
    engine::Links<engine::TextLabel> PositionName;
    std::vector<std::string> positions;
    engine::Links<engine::SceneObject> roadPoints;
    engine::Ref<engine::TextLabel> PlayerCarPositionOnScreen;

    // Yaw of the wall at a road point, from the directions back (d0) and ahead (d1).
    static float wallYaw(engine::Vec3 d0, engine::Vec3 d1);

    int getNumbersOfCheckPoints() const { return static_cast<int>(checkPoints.size()); }
    int CompareCarPos(const CarHandler& a, const CarHandler& b) const;
    void updatePositionLabels();
    const std::vector<std::string>& GetPositionsList();

    bool hasRoadPoint(int index) const { return index >= 0 && index < static_cast<int>(roadPoints.size()); }
    engine::Vec3 roadPointPosition(int index) const;

    void onStart() override;
    void onUpdate() override;

private:
    engine::Vec3 flattened(engine::Vec3 p) const { return {p.x, ValueOfRoadWallAtY, p.z}; }
    void buildWalls();

    bool positionsMade_ = false;
    bool reportedNames_ = false;
};

}  // namespace race
