#include "race/RoadPositionSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "race/CarHandler.h"
#include "race/FinishLine.h"
#include "race/PositionLabelController.h"
#include "race/RoadWall.h"
#include "state/CrossScene.h"
#include "state/Keys.h"
#include "state/Tags.h"

namespace race {

// The wall stands on the bisector of the bend at its road point, its forward axis pointing
// back toward the previous point. Turning the road-ahead direction back by half the bend
// angle (that angle taken unsigned) finds that line only for bends one way round; for bends
// the other way it stood the wall askew, up to along the road, and trucks slipped past
// it with their progress stalled. The direction halfway between "back" and "not ahead" is
// the same yaw for straight roads and for bends the first way round, and right for both.
float RoadPositionSystem::wallYaw(engine::Vec3 d0, engine::Vec3 d1) {
    d0.y = d1.y = 0.0f;
    float l0 = glm::length(d0), l1 = glm::length(d1);
    engine::Vec3 back = l0 > 0.0f && l1 > 0.0f ? d0 / l0 - d1 / l1 : engine::Vec3(0.0f);
    if (glm::length(back) < 1e-6f)  // a point missing, or the road doubling back on itself
        return glm::degrees(std::atan2(-d1.z, d1.x)) - 0.5f * engine::angleBetween(d1, d0);
    return glm::degrees(std::atan2(back.x, back.z));
}

void RoadPositionSystem::describe(engine::Describe<RoadPositionSystem>& d) {
    d.name("RoadPositionSystem");
    d.links("checkPoints", &RoadPositionSystem::checkPoints);
    d.links("roadPoints", &RoadPositionSystem::roadPoints);
    d.links("cars", &RoadPositionSystem::cars);
    d.links("PositionName", &RoadPositionSystem::PositionName);
    d.link("directionForTheStartCheckPoint", &RoadPositionSystem::directionForTheStartCheckPoint);
    d.link("directionForTheFinishCheckPoint", &RoadPositionSystem::directionForTheFinishCheckPoint);
    d.link("colliderTemplate", &RoadPositionSystem::colliderTemplate);
    d.link("PlayerCarPositionOnScreen", &RoadPositionSystem::PlayerCarPositionOnScreen);
    d.op("updatePositionLabels", &RoadPositionSystem::updatePositionLabels);
}

engine::Vec3 RoadPositionSystem::roadPointPosition(int index) const {
    if (!hasRoadPoint(index)) return engine::Vec3(0.0f);
    engine::SceneObject* point = roadPoints[static_cast<std::size_t>(index)].get();
    return point ? point->position() : engine::Vec3(0.0f);
}

void RoadPositionSystem::onStart() {
    numbersOfLaps = state::Menu::LapsCheck + 1;
    std::size_t n = checkPoints.size();
    roadPoints.assign(n + 2, {});
    roadPoints[0] = directionForTheStartCheckPoint;
    roadPoints[n + 1] = directionForTheFinishCheckPoint;
    for (std::size_t i = 0; i < n; ++i) roadPoints[i + 1] = checkPoints[i];
    for (std::size_t i = 0; i < roadPoints.size(); ++i)
        if (!roadPoints[i])
            engine::log::error("Road Position System: road point " + std::to_string(i) + " is missing");
    buildWalls();
}

void RoadPositionSystem::buildWalls() {
    if (checkPoints.empty()) return;
    if (!colliderTemplate) {
        engine::log::error("Road Position System: no wall template, the track has no walls");
        return;
    }
    for (std::size_t i = 0; i < checkPoints.size(); ++i) {
        int k = static_cast<int>(i) + 1;
        engine::SceneObject& wall = runtime().copyOf(*colliderTemplate);
        engine::Vec3 p = flattened(roadPointPosition(k - 1));
        engine::Vec3 c = flattened(roadPointPosition(k));
        engine::Vec3 q = flattened(roadPointPosition(k + 1));
        wall.setPosition(c);
        engine::Vec3 d1 = q - c;
        engine::Vec3 d0 = p - c;
        wall.setRotation(engine::yawRotation(wallYaw(d0, d1)));
        RoadWall* roadWall = wall.get<RoadWall>();
        if (!roadWall) {
            engine::log::error("Road Position System: the wall template has no RoadWall");
            roadWall = &wall.add<RoadWall>();
        }
        roadWall->setWallIndex(k);
        checkPoints[i] = &wall;
    }
    if (isLap) {
        FinishLine& line = checkPoints.front()->add<FinishLine>();
        line.numbersOfLaps = numbersOfLaps;
    } else {
        checkPoints.back()->add<FinishLine>();
    }
}

int RoadPositionSystem::CompareCarPos(const CarHandler& a, const CarHandler& b) const {
    if (a.currentLap < b.currentLap) return 1;
    if (a.currentLap > b.currentLap) return -1;
    if (a.lastPointIndex < b.lastPointIndex) return 1;
    if (a.lastPointIndex > b.lastPointIndex) return -1;
    float s = glm::dot(a.getRoadDirection(), a.object().position() - b.object().position());
    if (s > 0.0f) return -1;
    if (s < 0.0f) return 1;
    return 0;
}

void RoadPositionSystem::onUpdate() {
    // a truck destroyed during the race drops out of the ranking
    cars.erase(std::remove_if(cars.begin(), cars.end(), [](const engine::Ref<CarHandler>& c) { return !c; }),
               cars.end());
    std::stable_sort(cars.begin(), cars.end(),
                     [this](const engine::Ref<CarHandler>& a, const engine::Ref<CarHandler>& b) {
                         return CompareCarPos(*a, *b) < 0;
                     });
    updatePositionLabels();
}

void RoadPositionSystem::updatePositionLabels() {
    if (cars.size() > positionLabels.size()) {
        engine::log::error("Road Position System: please attach more position lables");
        return;
    }
    static const char* const words[] = {"Ist", "2nd", "3rd", "Fourth", "Fifth"};
    for (std::size_t i = 0; i < cars.size(); ++i) {
        CarHandler* c = cars[i].get();
        if (!c || !c->labelController) continue;
        c->labelController->setNewSprite(positionLabels[i]);
        engine::TextLabel* label = i < PositionName.size() ? PositionName[i].get() : nullptr;
        if (!label) {
            if (!reportedNames_)
                engine::log::error("Road Position System: no place name label for place " +
                                   std::to_string(i + 1));
            reportedNames_ = true;
            continue;
        }
        label->text = std::to_string(i + 1) + "-" + c->object().name;
        if (c->object().tag != state::tags::player || !PlayerCarPositionOnScreen) continue;
        std::string name = runtime().prefs().getString(state::keys::Name);
        for (int k = 1; k <= 5; ++k)
            if (label->text == std::to_string(k) + "-" + name) PlayerCarPositionOnScreen->text = words[k - 1];
    }
}

const std::vector<std::string>& RoadPositionSystem::GetPositionsList() {
    if (!positionsMade_) {
        positions.assign(cars.size(), std::string());
        positionsMade_ = true;
    }
    // a car list that changed since keeps the names in step rather than reading past the end
    if (positions.size() != cars.size()) positions.resize(cars.size());
    for (std::size_t i = 0; i < cars.size(); ++i)
        positions[i] = cars[i] ? cars[i]->object().name : std::string();
    return positions;
}

}  // namespace race
